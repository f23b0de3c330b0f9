#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {

class Transform;
class SceneObject;

// Springy secondary motion for a chain of bones (tails, fins, tentacles): every transform below `root`
// (this object when unset) is a particle that keeps its rest length to its parent, is pulled back toward
// its rest place (elasticity), may stray no further than stiffness allows, and keeps (1 - damping) of its
// velocity; the bones are then turned to point at the particles. Runs in LateUpdate, after the clips
// have posed the chain. With distantDisable, it rests while the reference object is farther than
// distanceToObject (the creatures give it the player).
class BoneDynamics : public Component {
public:
    static void Reflect(TypeBuilder<BoneDynamics>& t);
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Ref<SceneObject> root;
    Ref<SceneObject> referenceObject;
    float damping = 0.1f;
    float elasticity = 0.1f;
    float stiffness = 0.1f;
    Vector3 gravity;
    bool distantDisable = false;
    float distanceToObject = 20.0f;

    void SetReferenceObject(SceneObject* o) { referenceObject = Ref<SceneObject>(o); }
    // True while simulating (not resting for distance).
    bool isSimulating() const { return simulating_; }
    // Puts every bone back to its rest pose and the particles with them.
    void ResetChain();
    // One step of dt seconds (LateUpdate does it with the frame's time).
    void Step(float dt);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    Vector3 ParticlePosition(int i) const { return particles_[i].position; }

private:
    struct Particle {
        Ref<SceneObject> object;
        Transform* transform = nullptr;
        int parent = -1;
        Vector3 position, previous;
        Vector3 restLocalPosition;
        Quaternion restLocalRotation;
        Vector3 writtenLocalPosition;
        Quaternion writtenLocalRotation;
        bool wroteRotation = false;
        bool wrotePosition = false;
    };
    void Build();
    void Collect(Transform& t, int parent);
    void RestorePose();
    std::vector<Particle> particles_;
    std::vector<Vector3> rest_;
    bool simulating_ = false;
};

}  // namespace engine
