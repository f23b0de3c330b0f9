#pragma once
#include "engine/physics/Joint2D.h"

namespace engine {

// Lets the bodies turn about the anchor, optionally within limits (degrees, relative to the angle
// between them when the joint was made) and driven by a motor (degrees per second).
class HingeJoint2D : public Joint2D {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool u);
    float lowerAngle() const { return lowerAngle_; }
    float upperAngle() const { return upperAngle_; }
    void SetLimits(float lowerDegrees, float upperDegrees);
    bool useMotor() const { return useMotor_; }
    void SetMotor(bool use, float speedDegrees, float maxTorque);
    // The current angle of the connected body relative to the own one, in degrees.
    float jointAngle() const;
    static void Reflect(TypeBuilder<HingeJoint2D>& t);

protected:
    b2Joint* CreateNative(b2World& world, b2Body* own, b2Body* other) override;

private:
    bool useLimits_ = false;
    float lowerAngle_ = 0.0f;
    float upperAngle_ = 359.0f;
    bool useMotor_ = false;
    float motorSpeed_ = 0.0f;
    float maxMotorTorque_ = 10000.0f;
};

}  // namespace engine
