#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class QueueMode { CompleteOthers = 0, PlayNow = 1 };

// The clip player: named clips over this object's transforms and material values, advanced in game time
// each Update and blended by weight. Play switches to a clip at once (without rewinding it when it is
// already playing); CrossFade fades it in and every other clip out over a time; CrossFadeQueued waits
// for the playing clips to end first (CompleteOthers) or starts now (PlayNow).
class Animation : public Component {
public:
    static void Reflect(TypeBuilder<Animation>& t);
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    AssetRef clip;                // the default clip
    std::vector<AssetRef> clips;  // clips by name (content/animations)
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // for clips whose own mode is Default

    void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    bool Play();
    bool Play(const std::string& name);
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    void CrossFadeQueued(const std::string& name, float fadeLength = 0.3f,
                         QueueMode mode = QueueMode::CompleteOthers);
    void Stop();
    void Stop(const std::string& name);
    void Rewind(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    // Sets a clip's speed or time (seconds).
    void SetSpeed(const std::string& name, float speed);
    void SetTime(const std::string& name, float time);

    // Advances by dt and writes the pose (Update does it with the frame's time).
    void Advance(float dt);
    // Writes the pose of the current times without advancing.
    void Sample();

private:
    struct Queued {
        std::string name;
        float fade;
    };
    WrapMode ModeOf(const AnimationState& s) const;
    void StartFade(AnimationState& s, float target, float length);
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Queued> queue_;
    AnimationPose pose_;
};

}  // namespace engine
