/*
 * Drives a plant's two jaws by torque alone. The trigger callbacks track the player and set a
 * reopening time; FixedUpdate reads both and either pushes the jaws shut or eases them open. The
 * hub's difficulty strengthens the closing, not the opening.
 */
#include "game/InGame/AI/CarnivorousPlant.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"

void CarnivorousPlant::Reflect(engine::TypeBuilder<CarnivorousPlant>& t) {
    t.Field("leftJaw", &CarnivorousPlant::leftJaw);
    t.Field("rightJaw", &CarnivorousPlant::rightJaw);
    t.Field("jawStrength", &CarnivorousPlant::jawStrength);
    t.Field("rare", &CarnivorousPlant::rare);
}

// Folds an angle into the range above -180 up to and including 180: 350 becomes -10, -200 becomes
// 160, and -180 becomes 180.
float CarnivorousPlant::SignedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

void CarnivorousPlant::Awake() {
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        GManager = hub->GetComponent<GameManager>();
    if (rare && engine::Random::Value() < kRareHideChance) gameObject().SetActive(false);
}

void CarnivorousPlant::OnEnable() {
    playerInside = false;
    GameManager* hub = GManager.Get();
    // The cast keeps the fraction: difficulty 50 gives 1.5, where integer division would give 1.
    // It is read on enabling only.
    difficultyFactor = static_cast<float>(hub ? hub->Difficulty : 0) / 100.0f + 1.0f;
}

void CarnivorousPlant::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("Player")) playerInside = true;
}

void CarnivorousPlant::OnTriggerExit2D(engine::Collider2D& other) {
    if (!other.CompareTag("Player")) return;
    playerInside = false;
    // A player leaving at time 20 keeps the jaws pushing shut until somewhere between 21 and 25.
    reopenTimer = engine::Time::time() + engine::Random::Range(1.0f, 5.0f);
    AchievementManager::ReportAchievementById(AchievementsIds::strongWill());
}

void CarnivorousPlant::FixedUpdate() {
    engine::Rigidbody2D* left = leftJaw.Get();
    engine::Rigidbody2D* right = rightJaw.Get();
    if (playerInside || engine::Time::time() < reopenTimer) {
        const float torque = jawStrength * difficultyFactor;
        if (left) left->AddTorque(-torque);
        if (right) right->AddTorque(torque);
        return;
    }
    const float gentle = jawStrength / 30.0f;
    if (left) {
        float a = std::fmod(left->transform().LocalEulerAngles().z, 360.0f);
        if (a < 0.0f) a += 360.0f;
        if (a < kOpenAngle) left->AddTorque(gentle);
    }
    // The right jaw opens toward negative angles, so its angle must be signed: 350 reads as -10
    // before the comparison with -kOpenAngle.
    if (right && SignedAngle(right->transform().LocalEulerAngles().z) > -kOpenAngle)
        right->AddTorque(-gentle);
}
