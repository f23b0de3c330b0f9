#pragma once
#include <unordered_set>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0.0f;  // counts loops: 1.5 is half-way through the second
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = true;
    bool IsName(std::string_view name) const;
};

// The state-machine animator: one state per layer plays its clip; transitions (from a state or any
// state) fire on parameter conditions or exit times and blend to the next state over their duration.
// States are named "Layer.State" (or "State" alone). Parameters are set by name or by StringToHash id.
// Advanced in game time times `speed` each Update; enabling restarts every layer at its default state.
class Animator : public Component {
public:
    static void Reflect(TypeBuilder<Animator>& t);
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    AssetRef controllerName;  // field "controller": content/animators/NAME.json
    float speed = 1.0f;

    void SetController(std::shared_ptr<AnimatorController> c);
    const AnimatorController* controller() const { return controller_.get(); }
    static int StringToHash(std::string_view name);

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    // Jumps to a state. normalizedTime kKeepTime: from the start unless already in that state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // Blends to a state over a fraction of the current state's length / over seconds.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTime = kKeepTime);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float fixedTime = 0.0f);

    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int v) { SetFloat(StringToHash(name), static_cast<float>(v)); }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(StringToHash(name))); }
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int id, bool v);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const { return GetFloat(id) != 0.0f; }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float w);

    // Advances by dt seconds (before `speed`) and writes the pose.
    void Advance(float dt);

private:
    struct LayerRun {
        int state = 0;
        float time = 0.0f;
        int next = -1;
        float nextTime = 0.0f;
        float blend = 0.0f;     // seconds into the transition
        float duration = 0.0f;  // of the transition
        float weight = 1.0f;
    };
    int Param(int id) const;
    float StateSpeed(const AnimatorController::State& s) const;
    float StateLength(int layer, int state) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;
    bool ConditionsHold(const AnimatorController::Transition& t);
    void StartTransition(int layer, int to, float duration, float startTime);
    void ResetLayers();
    void WarnUnknown(std::string_view what, int id) const;
    mutable bool warnedNoController_ = false;
    mutable std::unordered_set<int> warnedUnknown_;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<float> params_;
    std::vector<LayerRun> layers_;
    std::vector<std::vector<std::vector<int>>> channels_;  // [layer][state] -> pose channels
    AnimationPose pose_;
};

}  // namespace engine
