#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// One clip in a clip player: its time, speed and blend weight. Reached through Animation::GetState to
// change its speed or time.
struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 0.0f;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }

    // Fading, driven by the player.
    float targetWeight = 0.0f;
    float fadeRate = 0.0f;  // weight per second; 0 when not fading
    std::vector<int> channels;
};

}  // namespace engine
