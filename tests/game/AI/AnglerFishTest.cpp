/*
 * Steps a small simulated game and checks how an anglerfish passes between sleeping, lethargic,
 * idle, chasing, attacking and stuck. The fixture leaves a hatched jellyfish resting at the
 * origin, so the distance of a fish's start position from (0, 0) is also its distance to its prey.
 * Each test builds its fish fully tuned, then either waits for it to act or forces a state by
 * name. Difficulty, the playing flag and the cause of death are shared through the hub.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/AI/AnglerFish.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;
using State = AnglerFish::AIState;

namespace {

// Layer indices, not masks. The second is shifted into the fish's predator mask, so a collider
// counts as a predator only when a test puts it on layer 28.
constexpr int kHunters = 25, kNoPredators = 28;

class AnglerFishTest : public testsupport::CreatureWorld {
protected:
    // An anglerfish at `at` facing right, asleep unless `tune` says otherwise.
    AnglerFish* MakeAngler(Vector2 at, const std::function<void(AnglerFish&)>& tune = {},
                           bool collider = true) {
        SceneObject* o = world->CreateObject("Anglerfish");
        o->layer = kHunters;
        o->transform.SetPosition({at.x, at.y, 0});
        // Kept inactive until the components and fields are in place, so that start-up code run on
        // activation finds the mouth, the masks and the tuned speeds already set.
        o->SetActive(false);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(0.1f);
        rb->SetDrag(2.0f);
        rb->SetFixedRotation(true);
        if (collider) o->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.5f});
        SceneObject* mouth = world->CreateObject("Mouth", &o->transform);
        mouth->transform.SetLocalPosition({0.45f, 0, 0});
        SceneObject* model = world->CreateObject("Model", &o->transform);
        AnglerFish* a = o->AddComponent<AnglerFish>();
        a->mouthPoint = mouth;
        a->animationTransform = model;
        a->startAsleep = true;
        // Layer 8 is the one the fixture's Wall uses, so test rocks block this fish.
        a->obstacleLayers = 1 << 8;
        a->predators = 1 << kNoPredators;
        a->visionRange = 5.0f;
        a->wanderSpeed = 0.03f;
        a->chaseSpeed = 0.12f;
        a->mouthSize = 0.35f;
        a->attackDistance = 0.8f;
        a->collisionDetectionDistance = 1.5f;
        a->playerLayer = 1 << 9;
        // Runs after the defaults, so a test overrides just what it needs. The check matters
        // because calling an empty std::function throws.
        if (tune) tune(*a);
        o->SetActive(true);
        Frames(1);
        return a;
    }
};

TEST_F(AnglerFishTest, ChaseSpeedAndSwimSmoothingFollowTheDifficulty) {
    AnglerFish* a = MakeAngler({-8, 6});
    struct Case {
        int difficulty;
        float chase, smooth;
    };
    // Chase factor is 1 + difficulty / 100, capped at 1.25 from 25 on. Smoothing is 0.5 -
    // difficulty / 300 with a floor of 0.1, which 120 reaches exactly: 0.5 - 0.4.
    const Case cases[] = {{0, 1.0f, 0.5f},
                          {10, 1.1f, 0.5f - 10.0f / 300.0f},
                          {25, 1.25f, 0.5f - 25.0f / 300.0f},
                          {120, 1.25f, 0.1f},
                          {400, 1.25f, 0.1f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(a->ChaseSpeedAt(c.difficulty), 0.12f * c.chase, 1e-5f) << c.difficulty;
        EXPECT_NEAR(AnglerFish::SwimSpeedSmoothTime(c.difficulty), c.smooth, 1e-5f) << c.difficulty;
    }
    hub->Difficulty = 10;
    // No frame passes between this call and the check, so entering the chase must set the speed at
    // once: 0.12 * 1.1 = 0.132.
    a->StartState("Chase");
    EXPECT_NEAR(a->swimSpeed, 0.132f, 1e-5f);
}

TEST_F(AnglerFishTest, ASleeperWakesOnlyToAVisibleJellyfishClose) {
    struct Case {
        const char* name;
        Vector2 at;
        bool wall, playing, wakes;
    };
    // The fish sees 5 m: 4.5 is inside that and 7.5 outside. The rock spans x -2.3 to -1.7, across
    // the line to the jellyfish.
    const Case cases[] = {
        {"close and in sight", {-4.5f, 0}, false, true, true},
        {"too far", {-7.5f, 0}, false, true, false},
        {"behind rock", {-4.5f, 0}, true, true, false},
        {"no run being played", {-4.5f, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        // Rock and playing flag are set before the fish exists, so it has no first frame in which
        // it could wake under the wrong conditions.
        SceneObject* rock = c.wall ? Wall({-2.0f, 0}, {0.6f, 4}) : nullptr;
        hub->playing = c.playing;
        AnglerFish* a = MakeAngler(c.at);
        Seconds(1.0f);
        EXPECT_EQ(a->aiState != State::sleeping, c.wakes)
            << c.name << ": " << AnglerFish::StateName(a->aiState);
        if (c.wakes) {
            // One second is less than the 1.8 s the lethargic phase lasts, so a woken fish must
            // still be in it.
            EXPECT_EQ(a->aiState, State::lethargic) << c.name;
        }
        // The rows share one world, so the flag, the fish and the rock are put back before the
        // next row starts.
        hub->playing = true;
        world->Destroy(&a->gameObject());
        if (rock) world->Destroy(rock);
        Frames(1);
    }
}

TEST_F(AnglerFishTest, APlacedAnglerfishChasesAfterNineLethargicTicks) {
    AnglerFish* a = MakeAngler({-4.5f, 0}, [](AnglerFish& f) { f.persistent = true; });
    ASSERT_TRUE(RunUntil([&] { return a->aiState == State::lethargic; }, 1.0f));
    float woke = Time::time();
    // Keep the jellyfish in the wake range while the fish drifts closer.
    ASSERT_TRUE(
        RunUntil([&] { return a->aiState == State::chasing || a->aiState == State::attacking; }, 4.0f));
    // Nine ticks of 0.2 s make 1.8 s; the tolerance is half a tick, so one tick more or less
    // fails.
    EXPECT_NEAR(Time::time() - woke, 1.8f, 0.1f);
    EXPECT_TRUE(hub->activeFauna.empty()) << "a placed anglerfish is not counted among the active fauna";
}

TEST_F(AnglerFishTest, OneBiteKillsWithItsOwnCauseAndEndsTheHunt) {
    AnglerFish* a = MakeAngler({-2.5f, 0}, [](AnglerFish& f) { f.startAsleep = false; });
    a->StartState("Chase");
    ASSERT_TRUE(RunUntil([&] { return jelly->isDead; }, 6.0f)) << AnglerFish::StateName(a->aiState);
    EXPECT_EQ(hub->causeOfDeath, DeathType::Anglerfish);
    EXPECT_EQ(a->aiState, State::attacking);
    // Long enough for a leftover loop to change the state. The routine is checked as well, since
    // the state alone could hide one still running.
    Seconds(2.0f);
    EXPECT_EQ(a->aiState, State::attacking) << "no state runs after the killing bite";
    EXPECT_FALSE(a->IsRoutineRunning("Chase"));
}

TEST_F(AnglerFishTest, AnIdleOneAtDifficultyZeroNeverStartsAChaseItself) {
    AnglerFish* a = MakeAngler({-3.0f, 0}, [](AnglerFish& f) {
        f.startAsleep = false;
        f.wanderSpeed = 0.0f;  // stays put, so that only the idle ticks decide
    });
    // Boxed in: no wander direction, so idle ticks on.
    Wall({-3.0f, 3.2f}, {8, 0.5f});
    Wall({-3.0f, -3.2f}, {8, 0.5f});
    // None of the walls crosses the line from the fish to the jellyfish: the right side stands
    // beyond the prey, in two pieces spanning y 1 to 3 and -3 to -1. The prey must stay visible,
    // so that difficulty alone holds the fish back.
    Wall({-6.0f, 0}, {0.5f, 8});
    Wall({0.5f, 2.0f}, {0.5f, 2.0f});
    Wall({0.5f, -2.0f}, {0.5f, 2.0f});
    a->StartState("Idle");
    // Called by hand so that visibility is known now, without waiting for the fish's own
    // detection.
    a->DetectPlayer();
    ASSERT_TRUE(a->playerVisible);
    Seconds(5.0f);
    EXPECT_NE(a->aiState, State::chasing);
    hub->Difficulty = 200;
    ASSERT_TRUE(
        RunUntil([&] { return a->aiState == State::chasing || a->aiState == State::attacking; }, 2.5f))
        << "above difficulty 110 the urge always wins: " << AnglerFish::StateName(a->aiState);
}

TEST_F(AnglerFishTest, WorksWithoutAColliderAndForgetsPredatorsThatAreGone) {
    AnglerFish* bare = MakeAngler(
        {-8, 6}, [](AnglerFish& f) { f.startAsleep = false; }, false);
    EXPECT_FLOAT_EQ(bare->castRadius, 0.5f);

    AnglerFish* a = MakeAngler({6, 6}, [](AnglerFish& f) { f.startAsleep = false; });
    SceneObject* predator = StaticCollider({8, 6}, kNoPredators, 0.3f);
    SceneObject* other = StaticCollider({6, 8}, kNoPredators, 0.3f);
    ASSERT_TRUE(a->DetectPredators());
    EXPECT_EQ(a->detectedPredators.size(), 2u);
    predator->SetActive(false);
    a->DetectPredators();
    // Fatal on purpose: front() on an empty vector is undefined behaviour.
    ASSERT_EQ(a->detectedPredators.size(), 1u) << "only live creatures stay listed";
    EXPECT_EQ(a->detectedPredators.front().Get(), other);
    // One listed predator out of range stays listed; the list empties only with two or more.
    Body(&a->gameObject())->SetPosition({-20, -20});
    Frames(1);
    // The result says whether a predator is in range now, while the list may still hold an old
    // one, so the list's size can't stand in for it.
    EXPECT_FALSE(a->DetectPredators());
    EXPECT_EQ(a->detectedPredators.size(), 1u);
}

TEST_F(AnglerFishTest, ABlockerTurnsItBackAndItIdlesAfterSixSeconds) {
    AnglerFish* a = MakeAngler({-2.5f, 3}, [](AnglerFish& f) { f.startAsleep = false; });
    a->StartState("Chase");
    // Placed on top of the fish once the chase has begun, so contact comes at once. It is a
    // trigger, so the fish reacts to it rather than being physically stopped.
    StaticCollider({-2.5f, 3}, 17, 0.3f, "MonsterBlocker", true);
    ASSERT_TRUE(RunUntil([&] { return a->aiState == State::stuck; }, 1.0f))
        << AnglerFish::StateName(a->aiState);
    // Together with the wait below, this brackets the six seconds: still stuck at 5.5 s, free by
    // about 6.5 s.
    Seconds(5.5f);
    EXPECT_EQ(a->aiState, State::stuck);
    ASSERT_TRUE(RunUntil([&] { return a->aiState != State::stuck; }, 1.0f));
}

}  // namespace
