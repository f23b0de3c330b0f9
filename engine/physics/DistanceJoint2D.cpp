/*
 * Turns the stored distance settings into a Box2D distance joint; the setters change fields and
 * have an existing joint made anew.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DistanceJoint2D::Reflect(TypeBuilder<DistanceJoint2D>& t) {
    t.Base<Joint2D>()
        .Field("distance", &DistanceJoint2D::distance_)
        .Field("minDistance", &DistanceJoint2D::minDistance_)
        .Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance_)
        .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly_);
}

void DistanceJoint2D::SetDistance(float d) {
    if (!std::isfinite(d) || d < 0.0f) return;
    distance_ = d;
    // Otherwise the rebuild in Changed would measure the anchors again and overwrite d.
    autoConfigureDistance_ = false;
    Changed();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool m) {
    maxDistanceOnly_ = m;
    Changed();
}

b2Joint* DistanceJoint2D::CreateNative(b2World& world, b2Body* own, b2Body* other) {
    b2DistanceJointDef d;
    Connect(d, own, other);
    if (autoConfigureDistance_)
        distance_ = b2Distance(own->GetWorldPoint(d.localAnchorA), other->GetWorldPoint(d.localAnchorB));
    float len = std::max(distance_, b2_linearSlop);
    d.length = len;
    d.maxLength = len;
    // With distance 3 and minDistance 0, the length may vary from b2_linearSlop to 3 in rope mode;
    // otherwise both limits are 3.
    d.minLength = maxDistanceOnly_ ? std::min(std::max(minDistance_, b2_linearSlop), len) : len;
    return world.CreateJoint(&d);
}

}  // namespace engine
