#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Tovek::Tools {

// Once at start, shrinks `scaledTransform` so that it is no wider than the main camera's view at its
// distance from `targetCamera`, less `marginInPercentage` (0..1) of it. It never enlarges.
class ObjectFitInCameraView : public engine::Component {
public:
    engine::Ref<engine::SceneObject> scaledTransform;
    engine::Ref<engine::Camera> targetCamera;
    float marginInPercentage = 0.0f;

    // The width the object may take, in world units (0 without a main camera).
    float FittingWidth() const;

    void Start() override;
    static void Reflect(engine::TypeBuilder<ObjectFitInCameraView>& t);
};

}  // namespace Tovek::Tools
