#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

// State of one content file being read: its name for error messages, the objects by their file id, and
// reference fields that are resolved once every object of the file exists.
struct FieldContext {
    std::string file;
    std::unordered_map<long long, SceneObject*> objectsById;
    // Each returns an error text, or an empty string on success.
    std::vector<std::function<std::string()>> deferred;
    // Set while cloning: source object -> its copy, for remapping references inside the clone.
    const std::unordered_map<const SceneObject*, SceneObject*>* cloneMap = nullptr;

    SceneObject* FindObject(long long id) const {
        auto it = objectsById.find(id);
        return it == objectsById.end() ? nullptr : it->second;
    }
};

}  // namespace engine
