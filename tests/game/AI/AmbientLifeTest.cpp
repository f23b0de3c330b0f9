/*
 * Runs the ambient sea life in a simulated world: flocks, a carnivorous plant, polyps, an anemone,
 * a jaw trap, a cave worm and blobs. A typical test parks the player far away, places a creature
 * near the origin, moves the player in or out, and lets time pass before it reads the creature's
 * state. The creatures react through physics overlaps and timers, so the order of moves and waits
 * matters. Where chance plays a part, the checks use ranges instead of exact values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/InGame/AI/Anemone.h"
#include "game/InGame/AI/CarnivorousPlant.h"
#include "game/InGame/AI/CaveWorm.h"
#include "game/InGame/AI/Flock/FlockAgent.h"
#include "game/InGame/AI/Flock/FlockController.h"
#include "game/InGame/AI/Vahatitipa.h"
#include "game/InGame/AI/Zoanthid.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/Blob.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;

namespace {

class AmbientLifeTest : public testsupport::CreatureWorld {
protected:
    // Velocity is cleared so the player does not drift off the spot, and two frames let the
    // physics notice the overlap or its end before a test reads the result. The tests use {40, 40}
    // to keep the player away from creatures near the origin.
    void PlayerAt(Vector2 p) {
        player->transform.SetPosition({p.x, p.y, 0});
        Body(player)->SetVelocity({0, 0});
        Frames(2);
    }
    SceneObject* Place(const char* name, Vector2 at) {
        SceneObject* o = world->Instantiate(name, {at.x, at.y, 0});
        // gtest's ASSERT macros need a function returning void, so a failed spawn is recorded with
        // EXPECT here.
        EXPECT_NE(o, nullptr) << name;
        Frames(1);
        return o;
    }
};

// --- flocks ---

class FlockTest : public AmbientLifeTest {
protected:
    // Runs one more frame after Place, because the tests read the list of agents as soon as this
    // returns.
    FlockController* MakeFlock(Vector2 at) {
        SceneObject* o = Place("GlimmerFlock", at);
        Frames(1);
        return o->GetComponent<FlockController>();
    }
};

TEST_F(FlockTest, AFlockRoamsBetweenWaypointsNearItsAnchorAndItsAnchorNearWhereItWasPlaced) {
    PlayerAt({40, 40});
    FlockController* f = MakeFlock({3, 2});
    ASSERT_EQ(f->roamers.size(), static_cast<size_t>(f->numberOfAgents));
    SpawnPool& wildlife = Pools::Get(*world).Pool("Wildlife");
    for (const auto& a : f->roamers) EXPECT_TRUE(wildlife.IsSpawned(&a->gameObject())) << "from the pool";
    for (int tick = 0; tick < 6; ++tick) {
        // Called directly so that six moves need no waiting for the controller's timer.
        f->Relocate();
        Vector3 anchor = f->transform().Position();
        // Measured from the spot where the flock was placed, not from the previous anchor, so
        // repeated moves cannot add up to a slow drift away.
        EXPECT_LE(std::fabs(anchor.x - 3.0f), f->positionRadius);
        EXPECT_LE(std::fabs(anchor.y - 2.0f), f->positionRadius);
        EXPECT_GE(anchor.z, f->zPositionMin);
        EXPECT_LE(anchor.z, f->zPositionMax);
        Seconds(0.3f);
        for (const auto& a : f->roamers) {
            Vector3 w = a->wayPoint;
            // Waypoints are relative to the anchor, so their plain length is the distance from it.
            EXPECT_LE(std::hypot(w.x, w.y), f->waypointRadius + 1e-3f);
            EXPECT_TRUE(w.z == 0.0f || w.z == -1.0f) << "at the anchor's depth or one nearer";
        }
    }
    // They actually swim there.
    FlockAgent* a = f->roamers.front().Get();
    const Vector3 before = a->transform().Position();
    Seconds(1.0f);
    // Good waypoints alone would not show movement, so the distance covered in a second is checked
    // too.
    EXPECT_GT((a->transform().Position() - before).Magnitude(), 0.5f);
}

TEST_F(FlockTest, TheAnchorStaysPutWhileTheGameIsOverAndMovesOnAfterwards) {
    PlayerAt({40, 40});
    FlockController* f = MakeFlock({0, 0});
    f->childTriggerPos = false;
    // Arriving agents can also move the anchor. With that turned off here and on the controller,
    // the timed routine is the only mover left.
    for (const auto& a : f->roamers) a->triggerControllerPositionChange = false;
    hub->gameOver = true;
    const Vector3 held = f->transform().Position();
    // Longer than one full period, so a move that ignored the end of the game would have happened
    // by now.
    Seconds(f->randomPositionTimer + 0.5f);
    EXPECT_EQ(f->transform().Position(), held);
    hub->gameOver = false;
    Seconds(f->randomPositionTimer + 0.5f);
    // Nothing restarts the routine, so it has to keep looping through the game-over time instead
    // of ending.
    EXPECT_NE(f->transform().Position(), held) << "the routine kept waiting";
}

TEST_F(FlockTest, AnUnreachableWaypointIsAcceptedOnceTheAgentHasTriedLongEnough) {
    PlayerAt({40, 40});
    FlockController* f = MakeFlock({0, 0});
    FlockAgent* a = f->roamers.front().Get();
    // Nothing else moves the anchor or calls for a new waypoint meanwhile.
    f->forceChildWaypoints = false;
    for (const auto& member : f->roamers) member->triggerControllerPositionChange = false;
    a->move = false;
    a->waypointChangeDelay = 0.0f;
    Seconds(0.5f);
    // A waypoint 2 m away, which the still agent never reaches: squared distance 4 against 0.64 + time.
    a->wayPoint = a->transform().Position() - f->transform().Position() + Vector3{2, 0, 0};
    // Time counts from here, and 4 - 0.64 = 3.36 s must pass. At 2.5 s the tolerance is 3.14,
    // still short of 4; at 4 s it is 4.64 and the waypoint is given up.
    a->stuckCounter = 0.0f;
    const Vector3 stuck = a->wayPoint;
    Seconds(2.5f);
    EXPECT_EQ(a->wayPoint, stuck);
    Seconds(1.5f);
    EXPECT_NE(a->wayPoint, stuck) << "after about 3.4 s it counts as reached";
}

TEST_F(FlockTest, TheAgentsGoBackWithTheirAnchorAndForgetTheirPendingTurn) {
    PlayerAt({40, 40});
    FlockController* f = MakeFlock({0, 0});
    SpawnPool& wildlife = Pools::Get(*world).Pool("Wildlife");
    // A checked reference, so the test can tell whether the agent outlived its anchor before
    // looking at it.
    Ref<FlockAgent> a = f->roamers.front();
    // Long enough for the turn to be still pending when the anchor is destroyed two lines on.
    a->waypointChangeDelay = 5.0f;
    a->ForceWaypointChange();
    ASSERT_TRUE(a->waitingWaypointChange);
    world->Destroy(&f->gameObject());
    Frames(2);
    ASSERT_TRUE(a);
    EXPECT_FALSE(wildlife.IsSpawned(&a->gameObject())) << "returned with the anchor";
    // The flag and the delayed call must both go. An agent taken from the pool again would
    // otherwise carry out a turn from its former flock, or believe that one is still waiting.
    EXPECT_FALSE(a->waitingWaypointChange);
    EXPECT_FALSE(a->IsInvoking("ChangeWaypoint")) << "the delayed call went with it";
}

// --- the carnivorous plant ---

TEST(CarnivorousPlantAngles, TheRightJawReadsItsAngleSigned) {
    struct Case {
        float euler, signedAngle;
    };
    // Angles wrap into the range above -180 up to and including 180: 310 - 360 = -50, 540 - 360 =
    // 180 and -190 + 360 = 170.
    const Case cases[] = {{0, 0}, {30, 30}, {310, -50}, {-50, -50}, {180, 180}, {540, 180}, {-190, 170}};
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(CarnivorousPlant::SignedAngle(k.euler), k.signedAngle) << k.euler;
}

TEST_F(AmbientLifeTest, ThePlantKeepsClosingAfterTheEscapeAndClosesHarderAtHigherDifficulty) {
    PlayerAt({40, 40});
    // Must be set before the plant is placed, as the factor is taken once on waking; the later
    // change to 0 shows that it stays.
    hub->Difficulty = 50;
    SceneObject* o = Place("CarnivorousPlant", {0, 0});
    auto* plant = o->GetComponent<CarnivorousPlant>();
    EXPECT_FLOAT_EQ(plant->difficultyFactor, 1.5f) << "read when it woke";
    hub->Difficulty = 0;
    EXPECT_FLOAT_EQ(plant->difficultyFactor, 1.5f);
    // Both jaws are read as signed angles, so opening means left rising above zero and right
    // falling below it.
    auto left = [&] { return CarnivorousPlant::SignedAngle(plant->leftJaw->rotation()); };
    auto right = [&] { return CarnivorousPlant::SignedAngle(plant->rightJaw->rotation()); };
    // Alone, the jaws open gently until about 50 degrees each way.
    Seconds(8.0f);
    EXPECT_GT(left(), 35.0f);
    EXPECT_LT(right(), -35.0f);
    PlayerAt({0, 0.35f});
    EXPECT_TRUE(plant->playerInside);
    Seconds(0.5f);
    EXPECT_LT(left(), 20.0f) << "they snap shut on the jellyfish";
    EXPECT_GT(right(), -20.0f);
    PlayerAt({40, 40});
    EXPECT_FALSE(plant->playerInside);
    // The timer holds a point in game time, so the current time is subtracted to get the wait that
    // remains.
    const float reopen = plant->reopenTimer - Time::time();
    EXPECT_GE(reopen, 0.9f);
    EXPECT_LE(reopen, 5.0f);
    // Stops 0.2 s short of the timer, when the jaws must still be shut although the player is
    // gone.
    Seconds(reopen - 0.2f);
    EXPECT_LT(left(), 20.0f) << "still closing until the timer";
    Seconds(6.0f);
    EXPECT_GT(left(), 25.0f) << "then opening again";
    EXPECT_LT(right(), -25.0f);
}

TEST_F(AmbientLifeTest, ARarePlantDecidesOnceWhetherItIsThere) {
    PlayerAt({40, 40});
    int present = 0;
    for (int i = 0; i < 60; ++i) {
        SceneObject* r = world->CreateObject("Rare");
        // Inactive while the component is added, because the draw happens on waking and rare has
        // to be set by then.
        r->SetActive(false);
        r->AddComponent<CarnivorousPlant>()->rare = true;
        r->SetActive(true);
        // A plant that draws against staying switches its own object off during activation, so the
        // outcome is known at once.
        const bool stays = r->activeSelf();
        present += stays;
        if (stays) {
            // The draw is made once: a plant that stayed is there whenever its chunk wakes it again.
            r->SetActive(false);
            r->SetActive(true);
            EXPECT_TRUE(r->activeSelf());
        }
        world->Destroy(r);
        Frames(1);
    }
    // Sixty draws at three in ten average 18; the bounds leave wide room for chance, yet exclude a
    // plant that nearly always or hardly ever stays.
    EXPECT_GT(present, 8);
    EXPECT_LT(present, 32) << "about three in ten stay";
}

// --- polyps, anemone, jaw trap, cave worm, blob ---

TEST_F(AmbientLifeTest, PolypsFoldShutAtATouchAndOpenAgainAfterTheJellyfishLeaves) {
    PlayerAt({40, 40});
    SceneObject* o = Place("Ringamariko0", {0, 0});
    auto* z = o->GetComponent<Zoanthid>();
    const float open = z->topPart->transform.LocalEulerAngles().x;
    // An angle of -65 may be read as 295, so values above 180 are brought back below zero before
    // the size is compared.
    EXPECT_NEAR(std::fabs(open > 180 ? open - 360 : open), 65.0f, 0.5f);
    PlayerAt({0, -0.2f});
    Seconds(1.6f);
    // std::remainder folds the angle into -180 to 180, so a reading of 359.8 counts as -0.2 and
    // passes as shut.
    EXPECT_NEAR(std::fabs(std::remainder(z->topPart->transform.LocalEulerAngles().x, 360.0f)), 0.0f, 0.5f)
        << "shut within 1.5 s";
    PlayerAt({40, 40});
    // Kept under the shortest wait of 0.5 s, including the two frames that PlayerAt runs.
    Seconds(0.4f);
    EXPECT_NEAR(std::fabs(std::remainder(z->topPart->transform.LocalEulerAngles().x, 360.0f)), 0.0f, 0.5f)
        << "it waits at least 0.5 s";
    Seconds(6.0f);
    EXPECT_NEAR(std::fabs(std::remainder(z->topPart->transform.LocalEulerAngles().x, 360.0f)), 65.0f, 0.5f);
}

TEST_F(AmbientLifeTest, TheAnemoneOpensWhileSomethingIsInsideAndClosesWhenItIsAlone) {
    PlayerAt({40, 40});
    SceneObject* o = Place("Humenganui", {0, 0});
    auto* a = o->GetComponent<Anemone>();
    using S = Anemone::anemoneStates;
    EXPECT_EQ(a->anemoneState, S::closed);
    PlayerAt({0, 0.3f});
    // The moment of change is not fixed, so each state is awaited up to a limit. Awaiting them in
    // turn also proves their order.
    ASSERT_TRUE(RunUntil([&] { return a->anemoneState == S::opening; }, 1.2f));
    ASSERT_TRUE(RunUntil([&] { return a->anemoneState == S::open; }, 2.0f));
    EXPECT_TRUE(a->thisAnimation->IsPlaying("idleOpen"));
    PlayerAt({40, 40});
    ASSERT_TRUE(RunUntil([&] { return a->anemoneState == S::closing; }, 1.2f));
    ASSERT_TRUE(RunUntil([&] { return a->anemoneState == S::closed; }, 2.0f));
}

TEST_F(AmbientLifeTest, AnAnemoneLeftDuringItsOpeningClosesRightAfter) {
    PlayerAt({40, 40});
    SceneObject* o = Place("Humenganui", {0, 0});
    auto* a = o->GetComponent<Anemone>();
    using S = Anemone::anemoneStates;
    PlayerAt({0, 0.3f});
    ASSERT_TRUE(RunUntil([&] { return a->anemoneState == S::opening; }, 1.2f));
    // The player leaves while the opening is still under way, so a departure that was lost during
    // that phase would leave the anemone open for good.
    PlayerAt({40, 40});
    EXPECT_TRUE(RunUntil([&] { return a->anemoneState == S::closed; }, 4.0f))
        << "open, then alone: it closes";
}

TEST_F(AmbientLifeTest, TheJawTrapShutsOnAnyOverlapAndStaysShut) {
    PlayerAt({40, 40});
    SceneObject* o = Place("Vahatitipa", {0, 0});
    auto* trap = o->GetComponentInChildren<Vahatitipa>();
    // Gives the jaws a second to settle before the open gap is measured.
    Seconds(1.0f);
    const float openGap = trap->topJawRigidbody2D->position().y - trap->bottomJawRigidbody->position().y;
    // A drifting stone, not the jellyfish.
    SceneObject* pebble = world->CreateObject("Pebble");
    pebble->layer = 10;
    pebble->transform.SetPosition({0, 0.2f, 0});
    auto* rb = pebble->AddComponent<Rigidbody2D>();
    // Without gravity the stone stays between the jaws instead of falling out.
    rb->SetGravityScale(0);
    pebble->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    Frames(2);
    EXPECT_TRUE(trap->closing);
    // With the stone gone nothing overlaps any more, so the trap is shown to stay shut without a
    // trigger.
    world->Destroy(pebble);
    Seconds(1.5f);
    EXPECT_TRUE(trap->closing);
    const float shutGap = trap->topJawRigidbody2D->position().y - trap->bottomJawRigidbody->position().y;
    EXPECT_LT(shutGap, openGap - 0.3f);
}

TEST_F(AmbientLifeTest, TheCaveWormShootsOutWhenDisturbedAndIsBackInItsHoleWhenEnabledAgain) {
    PlayerAt({40, 40});
    SceneObject* o = Place("CaveWorm", {0, 0});
    auto* w = o->GetComponentInChildren<CaveWorm>();
    // Local to the placed object, as the worm sits on a child of it and returns to this spot.
    const Vector3 home = w->transform().LocalPosition();
    Seconds(1.0f);
    EXPECT_EQ(w->transform().LocalPosition(), home);
    PlayerAt({0.5f, 0});
    EXPECT_TRUE(w->chase);
    Seconds(1.0f);
    // After one second the distance equals the speed in units per second; the 0.1 allows for the
    // frames already run in PlayerAt.
    EXPECT_NEAR((w->transform().LocalPosition() - home).Magnitude(), CaveWorm::kChaseSpeed, 0.1f);
    // Switching off and on resets the worm at once: no frame runs before the checks.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(w->transform().LocalPosition(), home);
    EXPECT_FALSE(w->chase);
}

TEST(BlobIdle, NeighbouringBlobsBreatheOutOfStep) {
    struct Case {
        float x, y, offset;
    };
    // The expected values fit sin((x + y) / 2) + 1: (1, 2) gives an angle of 1.5 and (-3, 0) gives
    // -1.5. The added 1 keeps the offset between 0 and 2.
    const Case cases[] = {{0, 0, 1.0f}, {1, 2, std::sin(1.5f) + 1.0f}, {-3, 0, std::sin(-1.5f) + 1.0f}};
    for (const Case& k : cases) EXPECT_FLOAT_EQ(Blob::IdleOffset(k.x, k.y), k.offset);
}

}  // namespace
