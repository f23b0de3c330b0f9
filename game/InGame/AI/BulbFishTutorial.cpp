/*
 * Runs the fish that stands before the tutorial's fog wall. Awake switches the fog on and takes
 * the player and the interface from the hub; after that one routine looks for the player and flees
 * while another may swim about the start point, a flight setting scareTime to hold off the swims.
 * The player's touch shows the score label, unblocks the fog and switches the fish off.
 */
#include "game/InGame/AI/BulbFishTutorial.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/anim/Animation.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/AI/PreyFishMotion.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Misc/BlockingFog.h"
#include "game/Services/Tools/UTools.h"
#include "game/UI/Windows/UserInterfaceController.h"

using Deeplume::AI::PreyFishMotion;

void BulbFishTutorial::Reflect(engine::TypeBuilder<BulbFishTutorial>& t) {
    t.Field("escapeForce", &BulbFishTutorial::escapeForce);
    t.Field("visionRange", &BulbFishTutorial::visionRange);
    t.Field("collisionLayer", &BulbFishTutorial::collisionLayer);
    t.Field("rayDistance", &BulbFishTutorial::rayDistance);
    t.Field("scareCooldown", &BulbFishTutorial::scareCooldown);
    t.Field("anim", &BulbFishTutorial::anim);
    t.Field("blockingFog", &BulbFishTutorial::blockingFog);
    t.Routine("CheckPlayer", &BulbFishTutorial::CheckPlayer);
    t.Routine("Wander", &BulbFishTutorial::Wander);
}

void BulbFishTutorial::Awake() {
    if (engine::SceneObject* hubObject = world().FindWithTag("GameManager"))
        GManager = hubObject->GetComponent<GameManager>();
    if (GameManager* hub = GManager.Get()) {
        player = hub->Player;
        userInterfaceController = hub->userInterfaceController;
    }
    thisTransform = &transform();
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
    if (!anim) anim = GetComponent<engine::Animation>();
    visionRangeSqr = visionRange * visionRange;
    // The fog is switched on here, so it may be left inactive in the scene; with no fog set the
    // fish works the same but blocks nothing.
    if (BlockingFog* fog = blockingFog.Get()) fog->gameObject().SetActive(true);
}

void BulbFishTutorial::OnEnable() {
    eaten_ = false;
    StartRoutine("CheckPlayer");
    PreyFishMotion::PlayIdle(anim.Get());
    wanderWhenIdle = engine::Random::Value() > 1.0f - kWanderChance;
    if (wanderWhenIdle) StartRoutine("Wander");
}

engine::Routine BulbFishTutorial::CheckPlayer() {
    // For the first second after enabling, the fish ignores a player already in range.
    co_await engine::Seconds(kFirstLookDelay);
    while (true) {
        if (engine::SceneObject* p = player.Get()) {
            engine::Vector3 seen = p->transform.Position();
            if (UTools::GetSqrDistXY(thisTransform->Position(), seen) < visionRangeSqr) {
                co_await engine::NextFixedStep();
                Escape(seen);
            }
        }
        GameManager* hub = GManager.Get();
        // The cut grows by 1 second per 100 points and stops at 1.5: score 50 takes off 0.5, score
        // 150 and above the full 1.5.
        co_await engine::Seconds(
            PreyFishMotion::CheckWait(hub ? hub->curScore : 0, kScoreDivisor, kMaxWaitCut));
    }
}

void BulbFishTutorial::Escape(engine::Vector3 playerPos) {
    // Wander swims are held off until this time; each new flight moves it further ahead.
    scareTime = engine::Time::time() + scareCooldown;
    engine::Vector3 at = thisTransform->Position();
    auto heading =
        PreyFishMotion::FleeHeading({at.x, at.y}, {playerPos.x, playerPos.y}, rayDistance, collisionLayer);
    PreyFishMotion::Dart(*thisTransform, thisRigidbody2D, heading, escapeForce);
    PreyFishMotion::PlaySwim(anim.Get(), curSwimAnim);
}

engine::Routine BulbFishTutorial::Wander() {
    co_await engine::NextFrame();
    // The anchor is read a frame late, so a position set right after enabling still counts; later
    // swims are measured from it.
    spawnPosition = thisTransform->Position();
    while (wanderWhenIdle) {
        co_await engine::Seconds(engine::Random::Range(kMinWanderWait, kMaxWanderWait));
        if (scareTime < engine::Time::time()) Swim();
    }
}

void BulbFishTutorial::Swim() {
    engine::Vector3 at = thisTransform->Position();
    auto d = PreyFishMotion::WanderDirection({at.x, at.y}, spawnPosition, collisionLayer);
    // No direction found means no swim this round; Wander simply tries again after its next wait.
    if (!d) return;
    // atan2 gives radians and the heading is passed in degrees: a direction of (0, 1) becomes 90.
    PreyFishMotion::Dart(*thisTransform, thisRigidbody2D, std::atan2(d->y, d->x) * engine::Mathf::Rad2Deg,
                         escapeForce * PreyFishMotion::kWanderSpeedFactor);
    PreyFishMotion::PlaySwim(anim.Get(), curSwimAnim);
}

void BulbFishTutorial::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (eaten_ || !collision.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    eaten_ = true;
    if (UserInterfaceController* ui = userInterfaceController.Get()) ui->ShowScoreLabel();
    if (BlockingFog* fog = blockingFog.Get()) fog->Unblock();
    engine::SpawnPool& effects =
        engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Effects);
    if (engine::SceneObject* fx = effects.Spawn("Eat_FX", thisTransform->Position()).Get())
        effects.Despawn(fx, kEffectSeconds);
    // The fish is switched off in place rather than handed to a pool; eaten_ is cleared only if it
    // is enabled again.
    gameObject().SetActive(false);
}
