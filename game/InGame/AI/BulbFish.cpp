/*
 * Runs a pooled prey fish with a routine that looks for the player at intervals and flees, and for
 * most fish a second one that makes random swims about the spawn point. They share scareTime,
 * which a flight pushes ahead so that wandering pauses, and inMagnet, which blocks both kinds of
 * movement. Movement and animation are left to PreyFishMotion. A touch by the player ends the
 * cycle: effect, return to the pool, then the discovery record.
 */
#include "game/InGame/AI/BulbFish.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/AI/PreyFishMotion.h"
#include "game/InGame/GameManager.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "game/Services/Tools/UTools.h"
#include "game/Services/Tutorial/TutorialManager.h"

using Deeplume::AI::PreyFishMotion;
using Deeplume::Constants::SpawnPoolNames;

void BulbFish::Reflect(engine::TypeBuilder<BulbFish>& t) {
    t.Field("escapeForce", &BulbFish::escapeForce);
    t.Field("visionRange", &BulbFish::visionRange);
    t.Field("collisionLayer", &BulbFish::collisionLayer);
    t.Field("rayDistance", &BulbFish::rayDistance);
    t.Field("scareCooldown", &BulbFish::scareCooldown);
    t.Field("anim", &BulbFish::anim);
    t.Message("Magnetize", &BulbFish::Magnetize);
    t.Routine("CheckPlayer", &BulbFish::CheckPlayer);
    t.Routine("Wander", &BulbFish::Wander);
    t.Routine("Demagnetize", &BulbFish::Demagnetize);
}

void BulbFish::Awake() {
    gameManager = GameManager::Instance();
    thisTransform = &transform();
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
    if (!anim) anim = GetComponent<engine::Animation>();
    if (GameManager* hub = gameManager.Get()) player = hub->Player;
    // Squared once so that each look compares squared distances without a root: 2.5 becomes 6.25.
    // A later change of visionRange has no effect until this is computed again.
    visionRangeSqr = visionRange * visionRange;
}

void BulbFish::OnEnable() {
    // A pooled fish comes back with its old fields; left set, eaten_ would make the next bite do
    // nothing.
    eaten_ = false;
    inMagnet = false;
    StartRoutine("CheckPlayer");
    PreyFishMotion::PlayIdle(anim.Get());
    if (GameManager* hub = gameManager.Get()) hub->activeFauna.emplace_back(&gameObject());
    // With a chance of 0.9 the roll must exceed 0.1, so about nine fish in ten wander; the rest
    // move only to flee.
    wanderWhenIdle = engine::Random::Value() > 1.0f - kWanderChance;
    if (wanderWhenIdle) StartRoutine("Wander");
}

void BulbFish::OnDisable() {
    // Also while the application pauses: a fish back in its pool is no longer active fauna.
    if (GameManager* hub = gameManager.Get())
        std::erase_if(hub->activeFauna, [this](const auto& r) { return !r || r.Get() == &gameObject(); });
}

engine::Routine BulbFish::CheckPlayer() {
    co_await engine::Seconds(kFirstLookDelay);
    while (true) {
        if (engine::SceneObject* p = player.Get()) {
            engine::Vector3 seen = p->transform.Position();
            if (UTools::GetSqrDistXY(thisTransform->Position(), seen) < visionRangeSqr) {
                // The flight moves a physics body, so it waits for the fixed step; it still flees
                // from the position seen before the wait.
                co_await engine::NextFixedStep();
                Escape(seen);
            }
        }
        // Without a hub the score counts as 0, which gives the longest wait. At score 240 the cut
        // is 240 / 200 = 1.2, its maximum.
        GameManager* hub = gameManager.Get();
        co_await engine::Seconds(
            PreyFishMotion::CheckWait(hub ? hub->curScore : 0, kScoreDivisor, kMaxWaitCut));
    }
}

void BulbFish::Escape(engine::Vector3 playerPos) {
    // Returning before scareTime is set means a held fish does not put off its next wander swim.
    if (inMagnet) return;
    scareTime = engine::Time::time() + scareCooldown;
    engine::Vector3 at = thisTransform->Position();
    auto heading =
        PreyFishMotion::FleeHeading({at.x, at.y}, {playerPos.x, playerPos.y}, rayDistance, collisionLayer);
    PreyFishMotion::Dart(*thisTransform, thisRigidbody2D, heading, escapeForce);
    PreyFishMotion::PlaySwim(anim.Get(), curSwimAnim);
}

engine::Routine BulbFish::Wander() {
    co_await engine::NextFrame();
    spawnPosition = thisTransform->Position();
    while (wanderWhenIdle) {
        co_await engine::Seconds(engine::Random::Range(kMinWanderWait, kMaxWanderWait));
        // A swim that falls due during the cooldown is skipped, not postponed: a flight at time 10
        // with a cooldown of 4 blocks swims up to 14, and a new random wait runs after each skip.
        if (scareTime < engine::Time::time() && !inMagnet) Swim();
    }
}

void BulbFish::Swim() {
    engine::Vector3 at = thisTransform->Position();
    auto d = PreyFishMotion::WanderDirection({at.x, at.y}, spawnPosition, collisionLayer);
    if (!d) return;
    PreyFishMotion::Dart(*thisTransform, thisRigidbody2D, std::atan2(d->y, d->x) * engine::Mathf::Rad2Deg,
                         escapeForce * PreyFishMotion::kWanderSpeedFactor);
    PreyFishMotion::PlaySwim(anim.Get(), curSwimAnim);
}

void BulbFish::Magnetize() {
    inMagnet = true;
    StartRoutine("Demagnetize");
}

// A second pull within the second does not extend the hold: the first wait clears the flag.
engine::Routine BulbFish::Demagnetize() {
    co_await engine::Seconds(kMagnetSeconds);
    inMagnet = false;
}

void BulbFish::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (eaten_ || !collision.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    eaten_ = true;
    engine::Pools& pools = engine::Pools::Get(world());
    engine::SpawnPool& effects = pools.Pool(SpawnPoolNames::Effects);
    if (engine::SceneObject* fx = effects.Spawn("Eat_FX", thisTransform->Position()).Get())
        effects.Despawn(fx, kEffectSeconds);
    pools.Pool(SpawnPoolNames::Wildlife).Despawn(&gameObject());

    GameManager* hub = gameManager.Get();
    bool inTutorial = hub && hub->tutorialManager && hub->tutorialManager->inTutorial;
    // Tutorial bites leave the flag clear, so the first one afterwards still counts. Once set, the
    // flag spares later bites the look into the save.
    if (!hub || inTutorial || GameManager::BulbFishIsDiscovered) return;
    GameManager::BulbFishIsDiscovered = true;
    auto* saver = Deeplume::Services::GameSaving::GameSaver::Instance();
    if (!(saver && saver->CurrentSavedGame().IsLifeformDiscovered(LifeformName)))
        Deeplume::AI::CreatureHubLinks::DiscoverLifeformByName(*hub, LifeformName);
}
