#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class SceneObject;
class Transform;

// Builds objects from the one JSON format of scenes and templates:
//   {"objects": [ {"id": 1, "name": "...", "tag": "...", "layer": 0, "active": true,
//                  "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//                  "components": [ {"type": "Name", "enabled": true, "<field>": value, ...} ],
//                  "children": [ ... ] },
//                {"template": "Name", "name": "...", "position": [...], ...} ] }
// A component with a field named "type" gives its own name under "component" instead.
// References between objects of one file are {"ref": id}. A file with an unknown component or field, a
// wrong type or a dangling reference is refused whole, with the file and field named in the log.
class SceneLoader {
public:
    static bool Build(World& world, const nlohmann::json& doc, const std::string& file, int scene,
                      Transform* parent, std::vector<SceneObject*>& roots, bool activate = true);
};

// Parsed template files (content/templates/<name>.json), cached after the first use.
class Templates {
public:
    static const nlohmann::json* Get(std::string_view name);
    static bool Exists(std::string_view name);
    static void ClearCache();
};

}  // namespace engine
