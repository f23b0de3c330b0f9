/*
 * Gathers weighted curve samples into channels, blends them layer by layer and writes the results
 * to transforms, materials and renderers. A frame runs BeginFrame, then Sample calls closed by
 * EndLayer for each layer from the bottom up, then Apply. Callers cache channel indices, so
 * channels are appended and keep their places until the root changes, at which point those caches
 * must be dropped too.
 */
#include "engine/anim/AnimationPose.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

void AnimationPose::SetRoot(Transform* root) {
    // Setting the same root again keeps the channels, so this can be called every frame. To force
    // a rebuild for an unchanged root, set nullptr first.
    if (root == root_) return;
    root_ = root;
    channels_.clear();
}

int AnimationPose::Channel(const AnimationBinding& b) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        const Ch& c = channels_[i];
        // Bindings of different clips that drive the same property of the same path share one
        // channel, which is what lets them blend.
        if (c.property == b.property && c.propertyId == b.propertyId && c.channel == b.channel &&
            c.path == b.path)
            return static_cast<int>(i);
    }
    if (!root_) return -1;
    Transform* t = b.path.empty() ? root_ : root_->Find(b.path);
    // Sample caches this -1 as well, so a child that appears later is not picked up until the
    // cache is rebuilt.
    if (!t) return -1;
    Ch c;
    c.path = b.path;
    c.property = b.property;
    c.propertyId = b.propertyId;
    c.channel = b.channel;
    c.object = Ref<SceneObject>(&t->gameObject());
    c.transform = t;
    c.renderer = Ref<Renderer>(t->gameObject().GetComponent<Renderer>());
    channels_.push_back(std::move(c));
    return static_cast<int>(channels_.size()) - 1;
}

void AnimationPose::BeginFrame() {
    for (Ch& c : channels_) c.sum = c.weight = c.layerSum = c.layerWeight = 0.0f;
}

void AnimationPose::EndLayer(float w) {
    for (Ch& c : channels_) {
        // A channel this layer did not sample keeps the value of the layers below.
        if (c.layerWeight <= 0.0f) continue;
        float lv = c.layerSum / c.layerWeight;
        // With 10 from the layers below, 20 from this one and w = 0.25, the result is 12.5. With
        // nothing below there is no value to blend from, so the layer's mean is taken whole.
        float v = c.weight > 0.0f ? c.sum / c.weight + (lv - c.sum / c.weight) * w : lv;
        c.sum = v;
        // The sum now holds a finished value, so a weight of 1 makes it count as such for the next
        // layer and for Apply.
        c.weight = 1.0f;
        c.layerSum = c.layerWeight = 0.0f;
    }
}

void AnimationPose::Sample(const AnimationClip& clip, std::vector<int>& cache, float t, float weight) {
    if (weight <= 0.0f) return;
    // An empty cache differs in size from a clip with bindings, so the first call fills it. The
    // test sees just the size: a cache must stay with one clip and one root.
    if (cache.size() != clip.bindings.size()) {
        cache.resize(clip.bindings.size());
        for (size_t i = 0; i < clip.bindings.size(); ++i) cache[i] = Channel(clip.bindings[i]);
    }
    for (size_t i = 0; i < clip.bindings.size(); ++i)
        if (cache[i] >= 0) Add(cache[i], clip.bindings[i].curve.Evaluate(t), weight);
}

void AnimationPose::Apply() {
    // Folds in samples not yet closed by EndLayer; when each layer has been closed, this changes
    // nothing.
    EndLayer(1.0f);
    for (Ch& c : channels_) {
        // Without a sample this frame the property keeps its present value. The object check must
        // precede the use of the raw transform pointer.
        if (c.weight <= 0.0f || !c.object) continue;
        float v = c.sum / c.weight;
        Transform& t = *c.transform;
        switch (c.property) {
            case AnimatedProperty::LocalPositionX:
            case AnimatedProperty::LocalPositionY:
            case AnimatedProperty::LocalPositionZ: {
                // Each axis is its own channel, so the vector is read back and one component
                // replaced; the other axes keep what was there or what an earlier channel wrote.
                Vector3 p = t.LocalPosition();
                (c.property == AnimatedProperty::LocalPositionX   ? p.x
                 : c.property == AnimatedProperty::LocalPositionY ? p.y
                                                                  : p.z) = v;
                t.SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::LocalEulerX:
            case AnimatedProperty::LocalEulerY:
            case AnimatedProperty::LocalEulerZ: {
                Vector3 e = t.LocalEulerAngles();
                (c.property == AnimatedProperty::LocalEulerX   ? e.x
                 : c.property == AnimatedProperty::LocalEulerY ? e.y
                                                               : e.z) = v;
                t.SetLocalEulerAngles(e);
                break;
            }
            case AnimatedProperty::LocalScaleX:
            case AnimatedProperty::LocalScaleY:
            case AnimatedProperty::LocalScaleZ: {
                Vector3 s = t.LocalScale();
                (c.property == AnimatedProperty::LocalScaleX   ? s.x
                 : c.property == AnimatedProperty::LocalScaleY ? s.y
                                                               : s.z) = v;
                t.SetLocalScale(s);
                break;
            }
            case AnimatedProperty::MaterialFloat:
                if (Renderer* r = c.renderer.Get()) r->material().SetFloat(c.propertyId, v);
                break;
            case AnimatedProperty::MaterialColorChannel:
                if (Renderer* r = c.renderer.Get()) {
                    Vector4 col = r->material().GetVector(c.propertyId, Vector4(1, 1, 1, 1));
                    (c.channel == 0 ? col.x : c.channel == 1 ? col.y : c.channel == 2 ? col.z : col.w) = v;
                    r->material().SetVector(c.propertyId, col);
                }
                break;
            case AnimatedProperty::RendererAlpha:
                if (Renderer* r = c.renderer.Get()) r->alpha = v;
                break;
        }
    }
}

}  // namespace engine
