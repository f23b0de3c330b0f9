#pragma once
#include "engine/physics/Joint2D.h"

namespace engine {

// Keeps the anchors `distance` apart (measured whenever the joint is made, with autoConfigureDistance,
// until SetDistance fixes it); with
// maxDistanceOnly they may come closer, like a rope. minDistance, when above 0, limits how close.
class DistanceJoint2D : public Joint2D {
public:
    // The connected anchor is the connected body's origin unless set: a distance between two points
    // placed on top of each other would be no distance.
    DistanceJoint2D() { autoConfigureConnectedAnchor_ = false; }
    float distance() const { return distance_; }
    void SetDistance(float d);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool m);
    static void Reflect(TypeBuilder<DistanceJoint2D>& t);

protected:
    b2Joint* CreateNative(b2World& world, b2Body* own, b2Body* other) override;

private:
    float distance_ = 1.0f;
    float minDistance_ = 0.0f;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

}  // namespace engine
