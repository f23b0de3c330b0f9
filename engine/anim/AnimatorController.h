#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

// The states, transitions and parameters of an Animator, from content (content/animators/NAME.json) or
// code:
//   {"parameters": [{"name": "Speed", "type": "float", "default": 1}, {"name": "Bite", "type": "trigger"}],
//    "layers": [{"name": "Base Layer", "defaultState": "Swim",
//      "states": [{"name": "Swim", "clip": "fish_swim", "speed": 1, "speedParameter": "Speed"}],
//      "transitions": [{"from": "Any", "to": "Attack1", "duration": 0.1,
//                       "conditions": [{"parameter": "Bite", "mode": "if"}]},
//                      {"from": "Attack1", "to": "Swim", "hasExitTime": true, "exitTime": 1.0}]}]}
// A state's clip is a clip name or an inline clip object. Transition durations are in seconds;
// "fixedDuration": false makes them fractions of the source state's length.
struct AnimatorController {
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultValue = 0.0f;
    };
    struct Condition {
        int parameter = -1;  // index into parameters
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = -1;  // state index; -1 = any state
        int to = -1;
        float duration = 0.25f;
        bool fixedDuration = true;
        bool hasExitTime = false;
        float exitTime = 1.0f;  // normalised time of the source state
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;      // "Swim"
        std::string fullName;  // "Base Layer.Swim"
        int nameHash = 0;
        int fullPathHash = 0;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.0f;
        int speedParameter = -1;
        bool loop = true;  // unless the clip says otherwise
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    int FindParameter(int hash) const;
    // "Layer.State" or "State" (searched in `layer`, or in every layer when it is -1).
    bool FindState(const std::string& name, int layer, int& layerOut, int& stateOut) const;
    bool FindState(int hash, int layer, int& layerOut, int& stateOut) const;

    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& name,
                                                        std::string& error);
    // Registered in code, else loaded once from content/animators/NAME.json; nullptr (logged) if bad.
    static std::shared_ptr<AnimatorController> Find(const std::string& name);
    static void Register(const std::string& name, std::shared_ptr<AnimatorController> c);
    static void ClearRegistry();
};

}  // namespace engine
