/*
 * Keeps hinge limits and motor settings in degrees and converts them to radians wherever they
 * reach Box2D. The setters store the values and also apply them to a live revolute joint, so the
 * joint need not be made again; without a live joint, CreateNative picks the stored values up
 * later.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine {

void HingeJoint2D::Reflect(TypeBuilder<HingeJoint2D>& t) {
    t.Base<Joint2D>()
        .Field("useLimits", &HingeJoint2D::useLimits_)
        .Field("lowerAngle", &HingeJoint2D::lowerAngle_)
        .Field("upperAngle", &HingeJoint2D::upperAngle_)
        .Field("useMotor", &HingeJoint2D::useMotor_)
        .Field("motorSpeed", &HingeJoint2D::motorSpeed_)
        .Field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_);
}

void HingeJoint2D::SetUseLimits(bool u) {
    useLimits_ = u;
    if (auto* j = static_cast<b2RevoluteJoint*>(native())) j->EnableLimit(u);
}

void HingeJoint2D::SetLimits(float lower, float upper) {
    if (!std::isfinite(lower) || !std::isfinite(upper)) return;
    // Box2D expects lower <= upper, so limits given as (90, 10) are stored as 10 and 90.
    if (lower > upper) std::swap(lower, upper);
    lowerAngle_ = lower;
    upperAngle_ = upper;
    if (auto* j = static_cast<b2RevoluteJoint*>(native()))
        j->SetLimits(lower * Mathf::Deg2Rad, upper * Mathf::Deg2Rad);
}

void HingeJoint2D::SetMotor(bool use, float speed, float maxTorque) {
    if (!std::isfinite(speed) || !std::isfinite(maxTorque)) return;
    useMotor_ = use;
    motorSpeed_ = speed;
    maxMotorTorque_ = maxTorque;
    if (auto* j = static_cast<b2RevoluteJoint*>(native())) {
        j->EnableMotor(use);
        j->SetMotorSpeed(speed * Mathf::Deg2Rad);
        j->SetMaxMotorTorque(maxTorque);
    }
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(native());
    return j ? j->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

b2Joint* HingeJoint2D::CreateNative(b2World& world, b2Body* own, b2Body* other) {
    b2RevoluteJointDef d;
    Connect(d, own, other);
    // The relative angle at creation becomes the joint's zero. With bodies at 10 and 40 degrees it
    // is 30; if the connected one then turns to 55, jointAngle() reads 15. Making the joint again
    // moves this zero.
    d.referenceAngle = other->GetAngle() - own->GetAngle();
    // Fields set through Reflect bypass the swap in SetLimits, so the order is restored here.
    if (lowerAngle_ > upperAngle_) {
        Log::Warning("HingeJoint2D on '" + name() + "': lower limit above the upper one; swapped");
        std::swap(lowerAngle_, upperAngle_);
    }
    d.enableLimit = useLimits_;
    d.lowerAngle = lowerAngle_ * Mathf::Deg2Rad;
    d.upperAngle = upperAngle_ * Mathf::Deg2Rad;
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_ * Mathf::Deg2Rad;
    d.maxMotorTorque = maxMotorTorque_;
    return world.CreateJoint(&d);
}

}  // namespace engine
