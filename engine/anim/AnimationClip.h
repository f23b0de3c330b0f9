#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// What a curve of a clip drives, on the object at its path below the animated root.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    MaterialFloat,         // "material._SwimPhase": a float of the object's renderer's material
    MaterialColorChannel,  // "material._TintColor.a"
    RendererAlpha,         // "alpha"
};

struct AnimationBinding {
    std::string path;  // "" for the root, else a child path "A/B"
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    int propertyId = -1;  // shader property id for material values
    int channel = 0;      // r, g, b, a for colour channels
    AnimationCurve curve;
};

// Named curves over transforms and material values, defined in content (content/animations/NAME.json)
// or in code:
//   {"wrapMode": "loop", "length": 1.0,
//    "curves": [{"path": "Tail", "property": "localEulerAngles.z", "keys": [[0, -10], [0.5, 10], [1, -10]]}]}
// Properties: localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z, material.NAME,
// material.NAME.r|g|b|a, alpha.
class AnimationClip {
public:
    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    float length = 0.0f;  // the last key's time unless given
    std::vector<AnimationBinding> bindings;

    // False (and nothing added) for an unknown property.
    bool AddCurve(const std::string& path, std::string_view property, AnimationCurve curve);
    static bool ParseProperty(std::string_view property, AnimatedProperty& out, int& propertyId,
                              int& channel);
    // Local time of the clip for a state time, by the wrap mode (`mode` overrides the clip's).
    float WrapTime(float t, WrapMode mode = WrapMode::Default) const;

    // nullptr with `error` set for bad content.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& name,
                                                   std::string& error);

    // Clips by name: registered in code, else loaded once from content/animations/NAME.json. Bad or
    // missing files are logged and give nullptr.
    static std::shared_ptr<AnimationClip> Find(const std::string& name);
    static void Register(const std::string& name, std::shared_ptr<AnimationClip> clip);
    static void ClearRegistry();
};

bool ParseWrapMode(const nlohmann::json& j, WrapMode& out);

}  // namespace engine
