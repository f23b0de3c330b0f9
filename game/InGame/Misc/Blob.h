#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animation;
}

// A blob breathing on its "idle" loop, started at a point of the loop set by where it lies, so that
// neighbouring blobs move out of step.
class Blob : public engine::Component {
public:
    engine::Ref<engine::Animation> thisAnimation;

    void OnEnable() override;
    // The playing position (s) of the loop for a blob at world (x, y).
    static float IdleOffset(float x, float y);
    static void Reflect(engine::TypeBuilder<Blob>& t);
};
