/*
 * Simulates a tree of transforms as particles and poses the bones from them. Enabling flattens the
 * tree into particles_, and each LateUpdate runs one Step: restore the rest pose, read where it
 * puts the bones, move and constrain the particles, then write the result back. Step goes through
 * the list front to back and relies on each parent standing before its children. What was written
 * is remembered, so the next restore can tell the simulation's own output from a pose set by
 * something else.
 */
#include "engine/anim/BoneDynamics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void BoneDynamics::Reflect(TypeBuilder<BoneDynamics>& t) {
    t.Field("root", &BoneDynamics::root)
        .Field("referenceObject", &BoneDynamics::referenceObject)
        .Field("damping", &BoneDynamics::damping)
        .Field("elasticity", &BoneDynamics::elasticity)
        .Field("stiffness", &BoneDynamics::stiffness)
        .Field("gravity", &BoneDynamics::gravity)
        .Field("distantDisable", &BoneDynamics::distantDisable)
        .Field("distanceToObject", &BoneDynamics::distanceToObject);
}

// The pose at this moment becomes the rest pose, and the particle list is made anew on each
// enable.
void BoneDynamics::OnEnable() {
    Build();
    simulating_ = true;
}

void BoneDynamics::OnDisable() {
    ResetChain();
}

// Adds a transform before its children, so a parent's index is lower than its children's: a root
// with children A and B, where A has a child C, gives root 0, A 1, C 2, B 3.
void BoneDynamics::Collect(Transform& t, int parent) {
    Particle p;
    // The Ref is tested before each use of the raw transform pointer beside it; particles whose
    // object is gone are skipped.
    p.object = Ref<SceneObject>(&t.gameObject());
    p.transform = &t;
    p.parent = parent;
    p.restLocalPosition = t.LocalPosition();
    p.restLocalRotation = t.LocalRotation();
    p.position = p.previous = t.Position();
    particles_.push_back(p);
    // An index is kept rather than a reference, since the recursive calls grow the vector and may
    // move its elements.
    int self = static_cast<int>(particles_.size()) - 1;
    for (Transform* c : t.Children()) Collect(*c, self);
}

void BoneDynamics::Build() {
    particles_.clear();
    SceneObject* r = root ? root.Get() : &gameObject();
    Collect(r->transform, -1);
    rest_.resize(particles_.size());
}

// Without this step, last frame's turn would be taken as part of the pose and add up from frame to
// frame.
void BoneDynamics::RestorePose() {
    // Bones that nothing else moved since our last write go back to rest; a bone that a clip posed this
    // frame keeps that pose as its rest.
    for (Particle& p : particles_) {
        if (!p.object) continue;
        if (p.wroteRotation) {
            if (p.transform->LocalRotation() == p.writtenLocalRotation)
                p.transform->SetLocalRotation(p.restLocalRotation);
            else
                p.restLocalRotation = p.transform->LocalRotation();
        } else {
            p.restLocalRotation = p.transform->LocalRotation();
        }
        if (p.wrotePosition) {
            if (p.transform->LocalPosition() == p.writtenLocalPosition)
                p.transform->SetLocalPosition(p.restLocalPosition);
            else
                p.restLocalPosition = p.transform->LocalPosition();
        } else {
            p.restLocalPosition = p.transform->LocalPosition();
        }
        p.wroteRotation = p.wrotePosition = false;
    }
}

// The pose is restored first so that the positions read are those at rest. Making previous equal
// to position leaves the particles with no velocity.
void BoneDynamics::ResetChain() {
    RestorePose();
    for (Particle& p : particles_)
        if (p.object) p.position = p.previous = p.transform->Position();
}

void BoneDynamics::LateUpdate() {
    Step(Time::deltaTime());
}

void BoneDynamics::Step(float dt) {
    if (particles_.empty() || !particles_[0].object) return;
    if (distantDisable && referenceObject) {
        float d =
            Vector3::Distance(referenceObject->transform.Position(), particles_[0].transform->Position());
        bool near = d <= distanceToObject;
        if (!near) {
            // Only the step that crosses the limit resets the chain; later steps out of range
            // leave the bones alone.
            if (simulating_) ResetChain();
            simulating_ = false;
            return;
        }
        // Coming back into range starts from the bones' present places, not from where the
        // particles stopped.
        if (!simulating_) ResetChain();
        simulating_ = true;
    }
    // Leaving before RestorePose keeps the last written pose on screen while time stands still.
    if (dt <= 0.0f) return;
    RestorePose();
    for (size_t i = 0; i < particles_.size(); ++i)
        rest_[i] = particles_[i].object ? particles_[i].transform->Position() : particles_[i].position;
    // A jump farther than the chain is long is a teleport, not a motion to lag behind: carry the chain.
    Vector3 jump = rest_[0] - particles_[0].position;
    // Sums the bones of all branches, so a forked chain gets a longer limit than its longest
    // single path.
    float chain = 0.0f;
    for (size_t i = 1; i < particles_.size(); ++i)
        if (particles_[i].parent >= 0) chain += (rest_[i] - rest_[particles_[i].parent]).Magnitude();
    // The small floor stops a chain of no length from treating each tiny move as a teleport.
    // Shifting position and previous alike keeps the velocity unchanged.
    if (jump.Magnitude() > std::max(chain, 1e-3f)) {
        for (Particle& p : particles_) {
            p.position = p.position + jump;
            p.previous = p.previous + jump;
        }
    }

    // Damping and gravity are per 1/60 s, so the look does not depend on the frame rate.
    float frames = dt * 60.0f;
    // With damping 0.1, a step of 1/60 s keeps 0.9 of the velocity and one of 1/30 s keeps 0.9
    // squared, 0.81. Elasticity works likewise: 0.1 pulls 0.1 of the way, or 0.19 over the longer
    // step.
    float keep = std::pow(std::clamp(1.0f - damping, 0.0f, 1.0f), frames);
    float pull = 1.0f - std::pow(std::clamp(1.0f - elasticity, 0.0f, 1.0f), frames);
    float stiff = std::clamp(stiffness, 0.0f, 1.0f);
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        // The root is not simulated; it follows its transform exactly and drags the rest along.
        if (p.parent < 0) {
            p.previous = p.position = rest_[i];
            continue;
        }
        const Particle& parent = particles_[p.parent];
        // Velocity is not stored but taken from the last two positions, so the corrections made
        // below carry into the next step's motion.
        Vector3 v = p.position - p.previous;
        p.previous = p.position;
        p.position = p.position + v * keep + gravity * (dt * dt);
        Vector3 restOffset = rest_[i] - rest_[p.parent];
        float restLen = restOffset.Magnitude();
        // Measured from the parent's simulated place, already updated in this pass, so a bend
        // travels down the chain.
        Vector3 target = parent.position + restOffset;
        p.position = p.position + (target - p.position) * pull;
        // For a bone of length 1, stiffness 0.1 allows a stray of 1.8 and stiffness 0 a stray of
        // 2; stiffness 1 allows none and pins the particle to its target.
        float maxLen = restLen * (1.0f - stiff) * 2.0f;
        Vector3 away = p.position - target;
        float m = away.Magnitude();
        if (m > maxLen && m > 1e-9f) p.position = target + away * (maxLen / m);
        // The length is set last because the pull and the limit above can both change it.
        Vector3 dir = p.position - parent.position;
        float len = dir.Magnitude();
        if (len > 1e-9f) p.position = parent.position + dir * (restLen / len);
    }
    // Turn each bone toward its first child's particle and place the children.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        if (p.parent < 0 || !p.object) continue;
        Particle& parent = particles_[p.parent];
        if (!parent.object) continue;
        bool firstChild = true;
        for (size_t k = p.parent + 1; k < i; ++k)
            if (particles_[k].parent == p.parent) firstChild = false;
        // One bone can point at only one child, so at a fork the first child sets the turn and the
        // others are merely placed.
        if (firstChild) {
            Vector3 from = p.transform->Position() - parent.transform->Position();
            Vector3 to = p.position - parent.position;
            if (from.SqrMagnitude() > 1e-12f && to.SqrMagnitude() > 1e-12f) {
                Quaternion turn = Quaternion::FromToRotation(from, to);
                parent.transform->SetRotation(turn * parent.transform->Rotation());
                parent.writtenLocalRotation = parent.transform->LocalRotation();
                parent.wroteRotation = true;
            }
        }
        // Placed after the parent's turn, since that turn moves the children too. The local value
        // is read back because RestorePose compares local values.
        p.transform->SetPosition(p.position);
        p.writtenLocalPosition = p.transform->LocalPosition();
        p.wrotePosition = true;
    }
}

}  // namespace engine
