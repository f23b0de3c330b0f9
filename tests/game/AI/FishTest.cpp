/*
 * Runs Fish creatures through hunting, defence, stunning, being swallowed and return to the pool,
 * and judges them by aiState and the fields that go with it. A test tunes a creature with MakeFish
 * or spawns a game template from the "Wildlife" pool, then puts prey, predators, blockers or jaws
 * near it. Frames, Seconds and RunUntil move time on. MakeFish steps one frame itself, so whatever
 * should influence the first decision has to be in the world before it is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/anim/Animator.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/AI/Fish.h"
#include "game/InGame/AI/Monster.h"
#include "game/InGame/Camera/GameCamera.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Egg.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;
using State = Fish::AIState;

namespace {

// Layer numbers, not masks: objects take the bare number, while preys and predators need 1 <<
// number.
constexpr int kPlayerLayer = 9, kSmallFish = 24, kHunters = 25;

// Creatures made to order in the open water of the creature world.
class FishTest : public testsupport::CreatureWorld {
protected:
    // A creature at `at` on `layer`, its collider `size`, tuned by `tune` before it wakes.
    Fish* MakeFish(Vector2 at, int layer, const std::function<void(Fish&)>& tune,
                   Vector2 size = {0.6f, 0.3f}) {
        SceneObject* o = world->CreateObject("Fish");
        o->layer = layer;
        o->transform.SetPosition({at.x, at.y, 0});
        // Inactive until the components, the mouth and `tune` are in place, because waking acts on
        // them: a hunter without a mouthPoint, for one, turns passive.
        o->SetActive(false);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(0.1f);
        rb->SetDrag(2.0f);
        rb->SetFixedRotation(true);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        // The mouth sits on the front edge of the collider: a width of 0.6 puts it at local x 0.3,
        // a width of 1.6 at 0.8.
        SceneObject* mouth = world->CreateObject("Mouth", &o->transform);
        mouth->transform.SetLocalPosition({size.x * 0.5f, 0, 0});
        Fish* fish = o->AddComponent<Fish>();
        fish->mouthPoint = mouth;
        fish->obstacleLayers = 1 << 8;
        fish->blockerLayers = 1 << 17;
        fish->wanderSpeed = 0.05f;
        fish->chaseSpeed = 0.3f;
        // Runs after the defaults, so it can override each of them, even clear mouthPoint.
        tune(*fish);
        o->SetActive(true);
        // Gives the fish its first tick, which is why tests can expect chasing, shielding or
        // evading as soon as this returns.
        Frames(1);
        return fish;
    }
    // A hunter of the player, hungry from the start, seeing all around.
    static void Hunter(Fish& f) {
        // Prey is chosen by layer. To hunt something else, replace this mask and clear
        // prioritizePlayer after calling Hunter.
        f.preys = 1 << kPlayerLayer;
        f.prioritizePlayer = true;
        f.hungry = true;
        f.funnelVision = -100.0f;
        f.visionRange = 4.0f;
        f.mouthSize = 0.4f;
        f.attackDistance = 1.0f;
        // Equal bounds pin the wait between attacks to one value, which keeps the time limits in
        // the tests predictable.
        f.minTimeBetweenAttacks = f.maxTimeBetweenAttacks = 0.5f;
        f.playerDamage = 10.0f;
        f.playerKnockBackForce = 100.0f;
        f.playerDeathType = DeathType::Piranha;
        f.useVertexAnimation = true;
    }
};

// The hunter starts 2.5 from the player, inside its vision range of 4. One fish goes through the
// whole sequence: a bite that hurts and pushes, a bite that kills, then giving up.
TEST_F(FishTest, AHungryHunterChasesBitesWithKnockBackAndKillsWithItsCause) {
    Fish* fish = MakeFish({-2.5f, 0}, kHunters, Hunter);
    EXPECT_EQ(fish->aiState, State::chasing) << "the player in range: the first idle tick starts the chase";
    float before = jelly->CurrentEnergy();
    ASSERT_TRUE(RunUntil([&] { return jelly->CurrentEnergy() < before; }, 4.0f))
        << Fish::StateName(fish->aiState);
    // The loss is the bite's damage scaled by the jellyfish's resistance: with a factor of 0.5, a
    // bite of 10 would cost 5.
    EXPECT_NEAR(before - jelly->CurrentEnergy(), 10.0f * jelly->jellyfishResistanceFactor, 0.01f);
    Frames(2);  // the push lands in the next physics step
    // The hunter came from negative x, so away from its mouth means a positive x velocity.
    EXPECT_GT(Body(player)->velocity().x, 0.5f) << "pushed away from the mouth";
    EXPECT_EQ(fish->eatablePrey.Get(), player);

    // Changed on the living fish, so a later bite has to use the new value. The limit of 6 s
    // leaves time for the attack wait and a new approach after the knock-back.
    fish->playerDamage = 1000.0f;
    ASSERT_TRUE(RunUntil([&] { return jelly->isDead; }, 6.0f));
    EXPECT_EQ(hub->causeOfDeath, DeathType::Piranha);
    ASSERT_TRUE(
        RunUntil([&] { return fish->aiState == State::idle || fish->aiState == State::wandering; }, 2.0f))
        << "game over: the hunter gives up";
}

// Place and settings match the chasing hunter except for hunger, and a hungerRate of 0 stops it
// from growing hungry during the three seconds.
TEST_F(FishTest, ANotHungryHunterLeavesThePlayerAlone) {
    Fish* fish = MakeFish({-2.5f, 0}, kHunters, [](Fish& f) {
        Hunter(f);
        f.hungry = false;
        f.hungerRate = 0.0f;
    });
    Seconds(3.0f);
    EXPECT_NE(fish->aiState, State::chasing);
    EXPECT_NE(fish->aiState, State::attacking);
    EXPECT_FLOAT_EQ(jelly->CurrentEnergy(), Jelly::kFullEnergy);
}

// The chase must already be running when the player jumps from 2.5 to 42.5 units away, about ten
// times the vision range. With no perseverance it has to end within a second.
TEST_F(FishTest, AChaseOfAPlayerOutOfReachIsAbandoned) {
    Fish* fish = MakeFish({-2.5f, 0}, kHunters, [](Fish& f) {
        Hunter(f);
        f.perseverance = 0.0f;
    });
    ASSERT_EQ(fish->aiState, State::chasing);
    player->transform.SetPosition({40, 0, 0});
    ASSERT_TRUE(
        RunUntil([&] { return fish->aiState != State::chasing && fish->aiState != State::attacking; }, 1.0f));
    EXPECT_TRUE(fish->aiState == State::idle || fish->aiState == State::wandering)
        << Fish::StateName(fish->aiState);
}

// From (-3, 3) the player at the origin is about 4.24 away, beyond the vision range of 4, and its
// layer is not in preys either, so the hunter waits until the small fish appears.
TEST_F(FishTest, AHunterEatsASmallerFishAndIsNoLongerHungry) {
    Fish* hunter = MakeFish({-3.0f, 3.0f}, kHunters, [](Fish& f) {
        Hunter(f);
        f.preys = 1 << kSmallFish;
        f.prioritizePlayer = false;
        f.eatTime = 1.0f;
    });
    ASSERT_NE(hunter->aiState, State::chasing) << "nothing to eat in range yet";
    SpawnPool& pool = Pools::Get().Pool("Wildlife");
    // Only 0.8 from the hunter, so already within the attack distance of 1. It comes from a pool
    // so that its end can be observed as a despawn.
    Ref<SceneObject> prey = pool.Spawn("Heru0", {-2.2f, 3.0f, 0});
    ASSERT_TRUE(prey);
    Fish* preyFish = prey->GetComponent<Fish>();
    preyFish->predators = 0;  // too slow a prey, for the test
    ASSERT_TRUE(RunUntil([&] { return hunter->aiState == State::eating; }, 5.0f))
        << Fish::StateName(hunter->aiState);
    EXPECT_EQ(preyFish->aiState, State::dead);
    EXPECT_FALSE(hunter->hungry);
    EXPECT_FLOAT_EQ(hunter->hunger, 0.0f);
    EXPECT_FALSE(hunter->targetedPrey);
    // Outlasts the eatTime of 1 s, after which the prey must have been handed back.
    Seconds(1.6f);
    EXPECT_FALSE(pool.IsSpawned(prey.Get())) << "the eaten fish went back to its pool";
    ASSERT_TRUE(RunUntil([&] { return hunter->aiState != State::eating; }, 1.0f));
    EXPECT_FALSE(hunter->eatablePrey);
}

TEST_F(FishTest, AFatCreatureGivesUpAtABlockerAndLeavesAlongIt) {
    Fish* fish = MakeFish({-2.5f, 0}, kHunters, Hunter, {1.6f, 0.8f});
    ASSERT_TRUE(fish->fat);
    ASSERT_EQ(fish->aiState, State::chasing);
    // Laid right on the fish so that contact comes at once, and a trigger so that it does not push
    // the body.
    SceneObject* blocker = StaticCollider({-2.5f, 0}, 17, 0.2f, "MonsterBlocker", true);
    blocker->transform.SetRotation(Quaternion::AngleAxis(90.0f, Vector3::forward()));  // its right axis is +y
    ASSERT_TRUE(RunUntil([&] { return fish->aiState == State::stuck; }, 0.2f));
    // At 5.8 s the sixth tick is still to come and at 6.1 s it has passed, which pins the change
    // to a window of 0.3 s.
    Seconds(5.8f);
    EXPECT_EQ(fish->aiState, State::stuck);
    Seconds(0.3f);
    ASSERT_EQ(fish->aiState, State::leaving) << "after six ticks of one second";
    // The way out runs along the blocker's right axis, here against it: the axis is +y and the
    // fish heads for (0, -1). Turning a blocker therefore turns the exit.
    EXPECT_NEAR(fish->targetDirection.x, 0.0f, 1e-4f);
    EXPECT_NEAR(fish->targetDirection.y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(fish->swimSpeed, fish->wanderSpeed);
    Seconds(2.1f);
    EXPECT_NE(fish->aiState, State::leaving);
}

// Both fish get the same message, but only the one with a stunEffect reacts. It must still be
// stunned after 2.9 s and free after 5.1 s.
TEST_F(FishTest, StunNeedsAnEffectAndEndsInIdle) {
    Fish* plain = MakeFish({5, 5}, kSmallFish, [](Fish& f) { f.passive = true; });
    plain->gameObject().SendMessage("Stun");
    EXPECT_NE(plain->aiState, State::stunned);

    Fish* fish = MakeFish({-5, 5}, kSmallFish, [this](Fish& f) {
        f.passive = true;
        SceneObject* fx = world->CreateObject("StunEffect", &f.gameObject().transform);
        f.stunEffect = fx->AddComponent<ParticleSystem>();
    });
    fish->gameObject().SendMessage("Stun");
    EXPECT_EQ(fish->aiState, State::stunned);
    EXPECT_FALSE(fish->move);
    EXPECT_TRUE(fish->stunEffect->emissionEnabled);
    Seconds(2.9f);
    EXPECT_EQ(fish->aiState, State::stunned);
    Seconds(2.2f);
    EXPECT_NE(fish->aiState, State::stunned);
    EXPECT_FALSE(fish->stunEffect->emissionEnabled);
}

TEST_F(FishTest, PreyShieldsOrEscapesFromAPredatorInSight) {
    struct Case {
        Fish::DefensiveBehavior behavior;
        State expected;
    } cases[] = {{Fish::DefensiveBehavior::Shield, State::shielding},
                 {Fish::DefensiveBehavior::Escape, State::evading}};
    float x = -6.0f;
    for (const auto& k : cases) {
        // A bare collider is enough, since its layer makes it a predator. It stands 1.5 to the
        // left before the fish exists, so the first tick already finds it.
        SceneObject* predator = StaticCollider({x - 1.5f, 4}, kHunters, 0.3f);
        int escapes = 0;
        Fish* fish = MakeFish({x, 4}, kSmallFish, [&](Fish& f) {
            f.passive = true;
            f.predators = 1 << kHunters;
            f.defensiveBehavior = k.behavior;
            f.OnEscape.Add([&escapes] { ++escapes; });
        });
        EXPECT_EQ(fish->aiState, k.expected);
        // OnEscape fires once for an escape and stays silent for a shield.
        EXPECT_EQ(escapes, k.expected == State::evading ? 1 : 0);
        if (k.expected == State::evading) {
            Seconds(1.0f);
            EXPECT_GT(fish->transform().Position().x, x) << "swims away from the predator";
        } else {
            EXPECT_FALSE(fish->move);
        }
        world->DestroyImmediate(predator);
        Frames(1);
        ASSERT_TRUE(RunUntil([&] { return fish->aiState != k.expected; }, 0.6f))
            << "no predator: back to idle";
        // The first fish stays in the world, so the second pair is set up 12 units away, at x 6
        // instead of -6.
        x += 12.0f;
    }
}

// A shield-bearer from the game's templates curls up in its animator's "shield" state while a hunter
// is in sight.
TEST_F(FishTest, AShieldBearerPlaysItsShieldState) {
    StaticCollider({-7.5f, 4}, kHunters, 0.3f);
    // Taken from a template because MakeFish gives its creatures no animator.
    Ref<SceneObject> o = Pools::Get().Pool("Wildlife").Spawn("Koupaihana", {-6, 4, 0});
    ASSERT_TRUE(o);
    Fish* fish = o->GetComponent<Fish>();
    ASSERT_TRUE(fish->animator);
    ASSERT_TRUE(RunUntil([&] { return fish->aiState == State::shielding; }, 1.0f));
    Seconds(1.7f);  // past the 1.5 s fade
    EXPECT_TRUE(fish->animator->GetCurrentAnimatorStateInfo(0).IsName("shield"));
}

// The fish's own layer is in its predators mask, so a search by layer matches its own collider
// too. The count stays 0 only if the fish leaves itself out.
TEST_F(FishTest, AFishNeverSensesItself) {
    Fish* fish = MakeFish({5, 5}, kSmallFish, [](Fish& f) {
        f.passive = true;
        f.predators = 1 << kSmallFish;
    });
    EXPECT_FALSE(fish->DetectPredators());
    EXPECT_EQ(fish->totalNearbyPredators, 0);
}

// Jaws take a Monster with a lowerJawRef and a "Deadly" trigger beneath it; the tag alone must do
// nothing. The jaw's z then decides the end: at 3 the fish still rides, at 6 it is gone.
TEST_F(FishTest, SwallowedOnlyByTheGiantJawsAndReturnedOnceDownTheThroat) {
    Fish* fish = MakeFish({6, -4}, kSmallFish, [](Fish& f) { f.passive = true; });
    SceneObject* stray = StaticCollider({6, -4}, 0, 0.5f, "Deadly", true);
    Frames(2);
    EXPECT_NE(fish->aiState, State::eaten) << "a deadly trigger without jaws is ignored";
    world->DestroyImmediate(stray);

    SceneObject* zone = world->CreateObject("MonsterZone");
    Monster* monster = zone->AddComponent<Monster>();
    SceneObject* jaw = world->CreateObject("LowerJaw", &zone->transform);
    jaw->transform.SetPosition({6.5f, -4, 0});
    monster->lowerJawRef = jaw;
    StaticCollider({6, -4}, 0, 0.5f, "Deadly", true, &zone->transform);
    ASSERT_TRUE(RunUntil([&] { return fish->aiState == State::eaten; }, 0.2f));
    // The fish was caught at x 6 with the jaw at 6.5, an offset of -0.5, so a jaw at 8 carries it
    // to 7.5.
    jaw->transform.SetPosition({8, -3, 3});
    Frames(2);
    EXPECT_FALSE(fish->move);
    EXPECT_NEAR(fish->transform().Position().x, 7.5f, 1e-3f) << "rides the jaw at its offset";
    EXPECT_NEAR(fish->transform().Position().z, 3.0f, 1e-3f);
    // Taken while the fish is alive: the Ref turns false on destruction, whereas the raw pointer
    // would dangle.
    Ref<SceneObject> swallowed(&fish->gameObject());
    jaw->transform.SetPosition({8, -3, 6});
    Frames(2);
    EXPECT_FALSE(swallowed) << "not from a pool: destroyed once swallowed";
}

TEST_F(FishTest, ACreatureRidingAJawThatIsGoneReturnsToItsPool) {
    SpawnPool& pool = Pools::Get().Pool("Wildlife");
    Ref<SceneObject> o = pool.Spawn("Heru0", {6, -4, 0});
    ASSERT_TRUE(o);
    SceneObject* zone = world->CreateObject("MonsterZone");
    Monster* monster = zone->AddComponent<Monster>();
    SceneObject* jaw = world->CreateObject("LowerJaw", &zone->transform);
    monster->lowerJawRef = jaw;
    Fish* fish = o->GetComponent<Fish>();
    fish->GetEatenByGiantMonster(zone->transform);
    ASSERT_EQ(fish->aiState, State::eaten);
    // Without a jaw there is no depth left to reach, so the fish has to notice the loss or it
    // would stay eaten for good.
    world->DestroyImmediate(jaw);
    Frames(2);
    EXPECT_FALSE(pool.IsSpawned(o.Get()));
    EXPECT_EQ(fish->aiState, State::idle) << "a disabled fish is left idle";
}

TEST_F(FishTest, AFishBackInItsPoolIsNoLongerActiveAndStartsNoChase) {
    SpawnPool& pool = Pools::Get().Pool("Wildlife");
    Ref<SceneObject> o = pool.Spawn("Nimoariti", {6, 6, 0});
    ASSERT_TRUE(o);
    auto listed = [&] {
        for (const auto& r : hub->activeFauna)
            if (r.Get() == o.Get()) return true;
        return false;
    };
    EXPECT_TRUE(listed());
    // The despawn falls between pause and resume, so leaving activeFauna must not depend on the
    // application being in the foreground.
    hub->OnApplicationPause(true);
    pool.Despawn(o.Get());
    hub->OnApplicationPause(false);
    EXPECT_FALSE(listed()) << "left the list even while the application was in the background";
    Fish* fish = o->GetComponent<Fish>();
    // Two outside requests for a reaction, made to a fish that is already pooled; neither may
    // start a state.
    fish->RespondToPlayerInteraction();
    fish->StartState("Chase");
    EXPECT_EQ(fish->aiState, State::idle);
}

TEST_F(FishTest, WithoutAMouthAHunterTurnsPassive) {
    std::vector<std::string> warnings;
    // Listens before MakeFish because the warning comes while the fish is being set up, and stops
    // right after it because the callback refers to the local vector.
    int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    Fish* fish = MakeFish({6, 6}, kHunters, [](Fish& f) {
        Hunter(f);
        f.mouthPoint = {};
    });
    Log::RemoveListener(id);
    EXPECT_TRUE(fish->passive);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("is not passive and does not have a mouthPoint set. Switching to passive."),
              std::string::npos);
}

}  // namespace
