/*
 * Checks how a predator and a mini sub notice, follow and lose the player, and how a hand-steered
 * sub obeys the keys instead. The tests place the player, build or spawn a follower, step the
 * world and read its flags, velocity or heading. Waking and seeing are separate stages with ranges
 * of their own, so distances and walls are chosen to pass one and fail the other. MiniSubTest
 * reuses the player placement of FollowersTest but takes its subs from the "MiniSub" template.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/input/Input.h"
#include "game/InGame/AI/MiniSub.h"
#include "game/Prototyping/PlayerMiniSub.h"
#include "game/InGame/AI/Predator.h"
#include "game/InGame/GameManager.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;
using SubState = MiniSub::AIState;

namespace {

class FollowersTest : public testsupport::CreatureWorld {
protected:
    // Clears the velocity as well, so the player does not drift away from the spot with leftover
    // speed.
    void PlayerAt(Vector2 p) {
        player->transform.SetPosition({p.x, p.y, 0});
        Body(player)->SetVelocity({0, 0});
    }
    // A predator of its own (no clips), placed in the scene or spawned like a pooled creature.
    Predator* MakePredator(Vector2 at, const std::function<void(Predator&)>& tune = {}) {
        SceneObject* o = world->CreateObject("Predator");
        o->layer = 25;
        o->transform.SetPosition({at.x, at.y, 0});
        // Held inactive so that ranges, body and `tune` are settled before the predator wakes; the
        // frame after activation gives it a first tick.
        o->SetActive(false);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(0.1f);
        rb->SetDrag(2.0f);
        rb->SetFixedRotation(true);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        auto* p = o->AddComponent<Predator>();
        p->swimForce = 4.0f;
        // Waking reaches farther than sight, so between 6 and 8 units a predator is awake but
        // cannot see the player.
        p->activationRange = 8.0f;
        p->visionRange = 6.0f;
        if (tune) tune(*p);
        o->SetActive(true);
        Frames(1);
        return p;
    }
    float Heading(const Predator& p) const { return p.transform().EulerAngles().z; }
};

// At 4 units the player is near enough to wake the predator, but the wall spans y -3 to 3 across
// the sight line. The heading starts at 90 degrees because a turn to the player would bring it
// towards 0 and show up.
TEST_F(FollowersTest, APredatorThatNeverSawThePlayerNeitherTurnsNorSwims) {
    PlayerAt({4, 0});
    Wall({2, 0}, {0.3f, 6});
    Predator* p = MakePredator({0, 0});
    p->transform().SetEulerAngles({0, 0, 90});
    Seconds(6.0f);
    EXPECT_TRUE(p->activated);
    EXPECT_FALSE(p->startfollow);
    EXPECT_NEAR(Heading(*p), 90.0f, 0.5f);
    EXPECT_LT(Body(&p->gameObject())->velocity().Magnitude(), 0.01f);
}

TEST_F(FollowersTest, APredatorSwimsInBurstsOnlyWithinItsVisionRange) {
    struct Case {
        const char* name;
        Vector2 player;
        bool swims;
    };
    // Both within the activation range (8); only the first within sight (6).
    const Case cases[] = {{"in sight", {4, 0}, true}, {"awake but out of sight", {7, 0}, false}};
    for (const Case& k : cases) {
        PlayerAt(k.player);
        Predator* p = MakePredator({0, 0});
        // A burst has to push the speed above 1. The unseen player's case uses up the full 6 s,
        // which shows that no burst comes.
        bool moved = RunUntil([&] { return Body(&p->gameObject())->velocity().Magnitude() > 1.0f; }, 6.0f);
        EXPECT_EQ(moved, k.swims) << k.name;
        if (k.swims) {
            EXPECT_NEAR(Heading(*p), 0.0f, 2.0f) << "it faces the player";
        }
        // Removed before the next case, since both predators start at the origin; the extra frame
        // lets the deferred destruction happen.
        world->Destroy(&p->gameObject());
        Frames(1);
    }
}

TEST_F(FollowersTest, BehindAWallThePredatorTurnsToTheBreadcrumbs) {
    PlayerAt({3, 0});
    Predator* p = MakePredator({0, 0});
    ASSERT_TRUE(RunUntil([&] { return p->startfollow; }, 3.0f));
    // The player slips behind a rock, up and to the right: the crumb is where it was last seen.
    Wall({1.5f, 1.5f}, {0.3f, 2.0f});
    // The straight line from the origin to (3, 3) crosses x 1.5 at y 1.5, inside the rock's span
    // of 0.5 to 2.5. The front crumb is expected at this new y of 3, not at the old 0.
    PlayerAt({3, 3});
    Frames(2);
    EXPECT_FALSE(p->TargetVisible);
    ASSERT_FALSE(p->Follownodes.empty());
    EXPECT_NEAR(p->Follownodes.front().y, 3.0f, 0.01f);
}

// Both predators are about 50 units from the player, far outside the activation range, so only
// their origin differs: one was created in the scene, the other spawned from the pool.
TEST_F(FollowersTest, APredatorLeftFarBehindGoesBackToItsPoolButAPlacedOneStays) {
    PlayerAt({50, 0});
    SpawnPool& pool = Pools::Get(*world).Pool("Wildlife");
    Predator* placed = MakePredator({0, 0});
    Seconds(2.1f);
    EXPECT_TRUE(placed->gameObject().activeSelf()) << "a chunk's own predator is not the pool's to take";

    // The same creature from a template of the pool: the same distance sends it back at the first check.
    SceneObject* spawned = pool.Spawn("Predator", {0, 5, 0}).Get();
    ASSERT_NE(spawned, nullptr);
    Frames(1);
    EXPECT_TRUE(spawned->activeSelf());
    // Long enough for the distance check to come round; one frame after spawning the creature must
    // still be there.
    Seconds(2.1f);
    EXPECT_FALSE(pool.IsSpawned(spawned)) << "even though it never woke";
}

class MiniSubTest : public FollowersTest {
protected:
    MiniSub* MakeSub(Vector2 at) {
        sub = world->Instantiate("MiniSub", {at.x, at.y, 0});
        EXPECT_NE(sub, nullptr);
        Frames(1);
        return sub->GetComponent<MiniSub>();
    }
    // The object made last by MakeSub, kept so that a test can switch the whole sub off and on.
    SceneObject* sub = nullptr;
};

TEST_F(MiniSubTest, ItHoversCloseToThePlayerAndGivesUpFarAway) {
    PlayerAt({3, 0});
    MiniSub* m = MakeSub({0, 0});
    ASSERT_TRUE(RunUntil([&] { return m->activated; }, 2.5f));
    // Sets the chase directly, so the test does not depend on the chance draw that leads out of
    // wandering.
    m->aiState = SubState::chasing;
    ASSERT_TRUE(RunUntil([&] { return m->curDistSqr < MiniSub::kHoverDistSqr; }, 15.0f));
    Seconds(0.2f);
    EXPECT_EQ(m->swimSpeed, 0.0f) << "hovering";
    EXPECT_EQ(m->propellerSpeed, 200.0f);
    // A gap of 7 along x alone gives a squared distance of 49, past the limit of 40 wherever the
    // sub is in y.
    PlayerAt({m->transform().Position().x + 7.0f, 0});
    EXPECT_TRUE(RunUntil([&] { return m->aiState == SubState::idle; }, 0.5f)) << "beyond squared distance 40";
}

// Calls the decision itself with fields set by hand. No frame is stepped in between, because an
// update could overwrite curDistSqr, TargetVisible or targetToFOV.
TEST_F(MiniSubTest, FromWanderingItFollowsAtOnceWhenCloseAndOnlyByChanceFarther) {
    PlayerAt({2, 0});
    MiniSub* m = MakeSub({0, 0});
    m->TargetVisible = true;
    m->targetToFOV = 1.0f;
    struct Case {
        const char* name;
        float distSqr;
        int difficulty;
        float draw;
        bool follows;
    };
    // Distances are squared, so 8 means about 2.83 units. At difficulty 0 the chance lies between
    // 0.015 and 0.025, and 11 is out of range even for the luckiest draw, 0. Difficulty 50 widens
    // both: 12 is accepted with a draw of 0.5.
    const Case cases[] = {
        {"close", 2.5f, 0, 0.99f, true},
        {"farther, lucky draw", 8.0f, 0, 0.015f, true},
        {"farther, unlucky draw", 8.0f, 0, 0.025f, false},
        {"farther at difficulty 50", 12.0f, 50, 0.5f, true},
        {"beyond the range at difficulty 0", 11.0f, 0, 0.0f, false},
    };
    for (const Case& k : cases) {
        m->curDistSqr = k.distSqr;
        hub->Difficulty = k.difficulty;
        EXPECT_EQ(m->FollowsFromWander(k.draw), k.follows) << k.name;
    }
    // Very close and with the luckiest draw, so a refusal can only come from the negative
    // targetToFOV.
    m->targetToFOV = -0.5f;
    m->curDistSqr = 1.0f;
    EXPECT_FALSE(m->FollowsFromWander(0.0f)) << "only what lies ahead";
}

TEST_F(MiniSubTest, ItsLightZoneShowsWheneverItSeesThePlayer) {
    PlayerAt({3, 0});
    MiniSub* m = MakeSub({0, 0});
    ASSERT_TRUE(RunUntil([&] { return m->activated; }, 2.5f));
    Frames(2);
    EXPECT_TRUE(m->lightZone->activeSelf());
    // The rock covers y -2 to 2 between sub and player, so it breaks the sight while the distance
    // stays much the same.
    SceneObject* rock = Wall({1.5f, 0}, {0.3f, 4});
    Frames(2);
    EXPECT_FALSE(m->lightZone->activeSelf());
    world->Destroy(rock);
}

TEST_F(MiniSubTest, PutAwayItLeavesNoRockingBehind) {
    PlayerAt({30, 0});
    MiniSub* m = MakeSub({0, 0});
    Frames(2);
    // A copy of the rotation in mid-rock. It must stay exactly equal while the sub is off, since a
    // tween still running would go on changing it.
    const Quaternion rocked = m->subAnimTransform->transform.LocalRotation();
    sub->SetActive(false);
    Seconds(0.5f);
    EXPECT_EQ(m->subAnimTransform->transform.LocalRotation(), rocked) << "the endless tween is killed";
    sub->SetActive(true);
    Seconds(0.5f);
    EXPECT_NE(m->subAnimTransform->transform.LocalRotation(), rocked) << "and a fresh one rocks it again";
}

// The hand-steered sub goes where the keys push it, faster with shift, and never wakes on its own.
TEST_F(FollowersTest, AHandSteeredSubGoesWhereTheKeysPushIt) {
    struct Case {
        const char* name;
        std::vector<int32_t> keys;
        float minDx, maxDx;
    };
    // The limits on x after one second tell the direction; 100 merely leaves the far side open.
    // Without keys the sub may drift by 0.05 at most.
    const Case cases[] = {
        {"no key", {}, -0.05f, 0.05f},
        {"right", {SDLK_RIGHT}, 0.3f, 100.0f},
        {"left", {SDLK_LEFT}, -100.0f, -0.3f},
    };
    float plain = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerAt({1, 0});  // close enough to wake an autonomous sub
        SceneObject* o = world->CreateObject("PlayerMiniSub");
        o->SetActive(false);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(0.1f);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        auto* sub = o->AddComponent<PlayerMiniSub>();
        // The player stands 1 unit away, well inside this range, so `activated` staying false is
        // down to the sub and not to distance.
        sub->activationRange = 10.0f;
        o->SetActive(true);
        for (int32_t k : c.keys) engine::Input::Get().InjectKey(k, true);
        Seconds(1.0f);
        const float dx = o->transform.Position().x;
        EXPECT_GE(dx, c.minDx);
        EXPECT_LE(dx, c.maxDx);
        EXPECT_FALSE(sub->activated);
        EXPECT_EQ(sub->aiState, SubState::wandering);
        EXPECT_EQ(sub->move, !c.keys.empty());
        EXPECT_EQ(sub->propellerSpeed, c.keys.empty() ? 200.0f : 1000.0f);
        if (c.keys == std::vector<int32_t>{SDLK_RIGHT}) {
            plain = dx;
            // Shift boosts it from here on.
            engine::Input::Get().InjectKey(SDLK_LSHIFT, true);
            // Measured from where the sub is now, so the boosted second can be compared with the
            // distance of the plain one.
            const float before = o->transform.Position().x;
            Seconds(1.0f);
            EXPECT_GT(o->transform.Position().x - before, plain) << "boosted";
            engine::Input::Get().InjectKey(SDLK_LSHIFT, false);
        }
        // An injected key stays down until released, and the input is shared by all cases, so a
        // key left down would steer the next sub.
        for (int32_t k : c.keys) engine::Input::Get().InjectKey(k, false);
        Frames(1);
        world->Destroy(o);
        Frames(1);
    }
}

}  // namespace
