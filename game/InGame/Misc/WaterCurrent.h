#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "game/Services/Tools/BodiesInZone.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

// A stream along the zone's up direction: bodies in front of its mouth are carried along it, bodies
// behind are drawn into it. A boulder lodged in the mouth slowly chokes it when `checkObstruction`.
class WaterCurrent : public engine::Component {
public:
    static constexpr float kCheckInterval = 0.3f;
    static constexpr float kChokeStep = 3.0f;
    static constexpr float kRecoverStep = 1.0f;

    float streamForce = 1.0f;
    float curStreamForce = 0.0f;
    engine::Vector3 streamDirection = engine::Vector3::up();
    bool checkObstruction = false;
    int boulderLayer = 1 << 10;
    engine::Ref<engine::ParticleSystem> streamParticles;
    float normalStreamRate = 0.0f;
    bool streamBlocked = false;
    bool emitting = false;
    engine::Ref<engine::SceneObject> exitBlocker;
    std::vector<engine::Ref<engine::Rigidbody2D>> creaturesInStream;
    bool triggered = false;

    static void Reflect(engine::TypeBuilder<WaterCurrent>& t);
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // The emission rate the stream shows now (the emitter's, when it has one).
    float StreamRate() const;

private:
    engine::Routine VerifyObstruction();
    void SetEmission(bool on);
    void SetStreamRate(float rate);

    // A body stays carried until its last collider has left.
    BodiesInZone inside_;
    float streamRate_ = 0.0f;
};
