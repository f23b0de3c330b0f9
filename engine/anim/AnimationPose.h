#pragma once
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;
class SceneObject;
class Renderer;

// The values that clips write in one frame, blended by weight: each bound property becomes a channel
// resolved once below the animated root. Within a layer the playing clips' samples make a weighted mean;
// EndLayer(w) lays that layer over the layers before it with weight w (override); Apply writes the
// result. A channel whose object was destroyed is skipped.
class AnimationPose {
public:
    void SetRoot(Transform* root);
    // The channel of a binding (made and resolved on first use); -1 when its path finds nothing.
    int Channel(const AnimationBinding& b);
    void BeginFrame();
    void Add(int channel, float value, float weight) {
        Ch& c = channels_[channel];
        c.layerSum += value * weight;
        c.layerWeight += weight;
    }
    void EndLayer(float layerWeight);
    // Samples every binding of `clip` at its local time `t` with `weight`, using cached channel indices.
    void Sample(const AnimationClip& clip, std::vector<int>& channelCache, float t, float weight);
    void Apply();

private:
    struct Ch {
        std::string path;
        AnimatedProperty property;
        int propertyId;
        int channel;
        Ref<SceneObject> object;
        Transform* transform = nullptr;
        Ref<Renderer> renderer;
        float sum = 0.0f;
        float weight = 0.0f;
        float layerSum = 0.0f;
        float layerWeight = 0.0f;
    };
    Transform* root_ = nullptr;
    std::vector<Ch> channels_;
};

}  // namespace engine
