/*
 * Measures the camera view's width at the object's distance and, once at start, lowers the
 * object's scale to that width if it is larger.
 */
#include "tovek/Utilities/ObjectFitInCameraView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace Tovek::Tools {

void ObjectFitInCameraView::Reflect(engine::TypeBuilder<ObjectFitInCameraView>& t) {
    t.Field("scaledTransform", &ObjectFitInCameraView::scaledTransform)
        .Field("targetCamera", &ObjectFitInCameraView::targetCamera)
        .Field("marginInPercentage", &ObjectFitInCameraView::marginInPercentage);
}

float ObjectFitInCameraView::FittingWidth() const {
    const engine::SceneObject* object = scaledTransform.Get();
    const engine::Camera* target = targetCamera.Get();
    const engine::Camera* main = engine::Camera::main();
    if (!object || !target || !main) return 0.0f;
    const engine::Vector3 d3 = object->transform.Position() - target->transform().Position();
    const float d = std::sqrt(d3.x * d3.x + d3.y * d3.y + d3.z * d3.z);
    // Half the vertical angle, in radians, gives half the height: 60 degrees at distance 10 gives
    // about 11.55.
    const float viewHeight = 2.0f * d * std::tan(main->fieldOfView * 0.5f * 0.017453292f);
    return viewHeight * main->aspect() * (1.0f - marginInPercentage);
}

void ObjectFitInCameraView::Start() {
    engine::SceneObject* object = scaledTransform.Get();
    // FittingWidth returns 0 when a reference is missing, which would scale the object to nothing.
    if (!object || !targetCamera || !engine::Camera::main()) return;
    const float w = FittingWidth();
    // The x scale counts as the width, so this assumes content one unit wide at scale 1.
    if (object->transform.LocalScale().x > w) object->transform.SetLocalScale({w, w, 1.0f});
}

}  // namespace Tovek::Tools
