#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Services/Data/DeathType.h"
#include "game/InGame/AI/BobbitWorm.h"
#include "game/InGame/AI/Worm.h"
#include "game/InGame/AI/WormBrain.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;
using State = BobbitWorm::AIState;
using Deeplume::AI::WormBrain;

namespace {

constexpr int kPlayerLayer = 9, kSmallFish = 24;

// The sand worm of the game's own template, on a floor below the jellyfish (which waits at the origin
// unless a test moves it). The burrow's mouth is 0.6 m below the template's origin.
class BurrowingWormTest : public testsupport::CreatureWorld {
protected:
    BobbitWorm* MakeWorm(Vector2 at) {
        root = world->Instantiate("Kutukuura", {at.x, at.y, 0});
        EXPECT_NE(root, nullptr);
        Frames(1);
        return root->GetComponentInChildren<BobbitWorm>();
    }
    // Parks the jellyfish where the worm cannot reach it.
    void PlayerAt(Vector2 p) {
        player->transform.SetPosition({p.x, p.y, 0});
        Body(player)->SetVelocity({0, 0});
    }
    Vector3 HeadPosition(const BobbitWorm& w) const { return w.headRigidbody->transform().Position(); }
    // A worm lunging at a lure in reach that its mouth can never catch (it has no collider), the
    // jellyfish far away; null when the attack never began.
    BobbitWorm* AttackALure() {
        PlayerAt({9.0f, 9.0f});
        lure = world->CreateObject("Lure");
        lure->transform.SetPosition({0.8f, 1.4f, 0});
        BobbitWorm* w = MakeWorm({0, 0});
        w->target = lure;
        return RunUntil([&] { return w->aiState == State::attacking; }, 3.0f) ? w : nullptr;
    }

    SceneObject* root = nullptr;
    SceneObject* lure = nullptr;
};

TEST_F(BurrowingWormTest, TheMouthPointsAtWhatTheHeadLungesFor) {
    struct Case {
        Vector2 d;
        float angle;
    };
    // The head's -X axis is its mouth: an angle of 180 turns it to +X.
    const Case cases[] = {{{1, 0}, 180.0f}, {{-1, 0}, 360.0f}, {{0, 1}, 270.0f}, {{0, -1}, 90.0f}};
    for (const Case& k : cases)
        EXPECT_NEAR(WormBrain::MouthAngle(k.d), k.angle, 1e-3f) << k.d.x << "," << k.d.y;
}

TEST_F(BurrowingWormTest, ItWatchesOnlyATargetInRangeWithNothingInFrontOfItsMouth) {
    struct Case {
        const char* name;
        Vector2 player;
        bool blockMouth;
        bool watches;
    };
    // The worm's mouth waits near (0, -0.25); the range is squared distance 43 (about 6.5 m).
    const Case cases[] = {
        {"within range", {3.0f, 2.0f}, false, true},
        {"out of range", {7.0f, 3.0f}, false, false},
        {"within range, something at the mouth", {3.0f, 2.0f}, true, false},
    };
    for (const Case& k : cases) {
        PlayerAt(k.player);
        SceneObject* crumb = k.blockMouth ? StaticCollider({0.0f, 0.5f}, kPlayerLayer, 0.2f) : nullptr;
        BobbitWorm* w = MakeWorm({0, 0});
        ASSERT_NE(w, nullptr);
        Seconds(1.2f);
        EXPECT_EQ(w->aiState != State::idle, k.watches) << k.name;
        world->Destroy(root);
        if (crumb) world->Destroy(crumb);
        Frames(1);
    }
}

TEST_F(BurrowingWormTest, ARockBetweenKeepsItWatchingAndATargetThatLeavesSendsItBackToIdle) {
    PlayerAt({3.0f, 2.0f});
    SceneObject* rock = Wall({1.5f, 1.0f}, {0.3f, 3.0f});
    BobbitWorm* w = MakeWorm({0, 0});
    ASSERT_TRUE(RunUntil([&] { return w->aiState == State::watching; }, 1.5f));
    Seconds(1.5f);
    EXPECT_EQ(w->aiState, State::watching) << "no clear line: it waits";
    PlayerAt({9.0f, 4.0f});
    EXPECT_TRUE(RunUntil([&] { return w->aiState == State::idle; }, 1.0f));
    world->Destroy(rock);
}

TEST_F(BurrowingWormTest, ItLungesAtAClearTargetAndTheClawsDragItIntoTheHideOut) {
    PlayerAt({1.2f, 1.6f});
    BobbitWorm* w = MakeWorm({0, 0});
    ASSERT_TRUE(RunUntil([&] { return w->aiState == State::attacking; }, 3.0f));
    const float before = (HeadPosition(*w) - player->transform.Position()).Magnitude();
    Seconds(0.3f);
    EXPECT_LT((HeadPosition(*w) - player->transform.Position()).Magnitude(), before) << "the head lunges";
    ASSERT_TRUE(RunUntil([&] { return w->mouthClosed; }, 2.0f)) << "the claws snap on the jellyfish";
    EXPECT_TRUE(w->targetInMouth);
    ASSERT_TRUE(RunUntil([&] { return jelly->isDead; }, 6.0f)) << "dragged into the burrow";
    EXPECT_EQ(hub->causeOfDeath, DeathType::BobbitWorm);
}

TEST_F(BurrowingWormTest, AnAttackEndsAtTheFirstTickAfterItsTimeLimit) {
    // The lure stays in reach for the whole attack.
    BobbitWorm* w = AttackALure();
    ASSERT_NE(w, nullptr);
    const float start = Time::time();
    ASSERT_TRUE(RunUntil([&] { return w->aiState == State::hiding; }, 3.5f));
    const float took = Time::time() - start;
    EXPECT_GT(took, BobbitWorm::kTuning.attackTimeLimit);
    EXPECT_LE(took, BobbitWorm::kTuning.attackTimeLimit + WormBrain::kAttackTick + 0.05f);
    EXPECT_TRUE(RunUntil([&] { return w->aiState == State::idle; }, 4.0f)) << "the head goes back in";
}

TEST_F(BurrowingWormTest, ATargetThatEscapesFarEndsTheAttackAndTheWormRetracts) {
    BobbitWorm* w = AttackALure();
    ASSERT_NE(w, nullptr);
    lure->transform.SetPosition({6.0f, 4.0f, 0});  // far beyond the head
    const float start = Time::time();
    ASSERT_TRUE(RunUntil([&] { return w->aiState == State::hiding; }, 1.0f));
    EXPECT_LE(Time::time() - start, WormBrain::kAttackTick + 0.05f);
}

TEST_F(BurrowingWormTest, BitesTwoSecondsApartAskForOnePictureAndNoneOnceTheGameIsOver) {
    PlayerAt({9.0f, 9.0f});
    BobbitWorm* w = MakeWorm({0, 0});
    w->Bite();
    const float first = w->screenshotCooldown;
    EXPECT_NEAR(first, Time::time() + WormBrain::kScreenshotCooldown, 1e-3f);
    w->OpenMouth();
    Seconds(1.0f);
    w->Bite();
    EXPECT_EQ(w->screenshotCooldown, first) << "too soon for a second picture";
    w->OpenMouth();
    Seconds(1.5f);
    hub->gameOver = true;
    w->Bite();
    EXPECT_EQ(w->screenshotCooldown, first) << "no picture after the game over";
    EXPECT_TRUE(w->mouthClosed);
    hub->gameOver = false;
    w->OpenMouth();
    w->target = world->CreateObject("Lure");
    w->Bite();
    EXPECT_EQ(w->screenshotCooldown, first) << "a bite at something else cannot kill the jellyfish";
}

TEST_F(BurrowingWormTest, AWormPutAwayMidAttackStartsAgainIdle) {
    PlayerAt({1.2f, 1.6f});
    BobbitWorm* w = MakeWorm({0, 0});
    ASSERT_TRUE(RunUntil([&] { return w->aiState == State::attacking; }, 3.0f));
    root->SetActive(false);
    Frames(1);
    PlayerAt({9.0f, 9.0f});
    root->SetActive(true);
    Frames(1);
    EXPECT_EQ(w->aiState, State::idle);
    EXPECT_FALSE(w->mouthClosed);
    EXPECT_TRUE(w->IsRoutineRunning("Idle"));
    EXPECT_FALSE(w->IsRoutineRunning("Attack"));
}

// The worm of the template-set target: something else caught in its claws is held, but the target
// beside it is not dragged along.
class WormTargetTest : public testsupport::CreatureWorld {};

TEST_F(WormTargetTest, OnlyTheTargetItsClawsCaughtIsPulledIn) {
    player->transform.SetPosition({20, 20, 0});
    SceneObject* o = world->Instantiate("Kutukuura", {0, 0, 0});
    ASSERT_NE(o, nullptr);
    // The same burrow with the other worm's constants and a fish for a target.
    BobbitWorm* bobbit = o->GetComponentInChildren<BobbitWorm>();
    SceneObject* wormObject = &bobbit->gameObject();
    Worm* w = nullptr;
    {
        wormObject->SetActive(false);
        w = wormObject->AddComponent<Worm>();
        w->baseRigidbody = bobbit->baseRigidbody;
        w->headRigidbody = bobbit->headRigidbody;
        w->leftClawRigidbody = bobbit->leftClawRigidbody;
        w->rightClawRigidbody = bobbit->rightClawRigidbody;
        w->speed = bobbit->speed;
        w->preyLayers = 1 << kSmallFish;
        w->obstacleLayers = 1 << 8;
        bobbit->SetEnabled(false);
        world->Destroy(bobbit);
    }
    auto fish = [&](const char* name, Vector2 at) {
        SceneObject* f = world->CreateObject(name);
        f->layer = kSmallFish;
        f->transform.SetPosition({at.x, at.y, 0});
        auto* rb = f->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(0.1f);
        f->AddComponent<CircleCollider2D>()->SetRadius(0.15f);
        return f;
    };
    SceneObject* target = fish("Target", {1.5f, 2.0f});
    w->target = target;
    wormObject->SetActive(true);
    Frames(1);
    ASSERT_TRUE(RunUntil([&] { return w->aiState == Worm::AIState::attacking; }, 8.0f));
    // Another fish slips right in front of the mouth as it lunges.
    Transform& head = w->headRigidbody->transform();
    Vector3 mouth = head.Position() - head.Right() * 0.4f;
    SceneObject* bystander = fish("Bystander", {mouth.x, mouth.y});
    Body(bystander)->SetBodyType(RigidbodyType2D::Kinematic);
    // It keeps in front of the mouth while the head lunges past it.
    auto inFront = [&] {
        Vector3 m = head.Position() - head.Right() * 0.4f;
        bystander->transform.SetPosition({m.x, m.y, 0});
        return w->preyInMouth;
    };
    ASSERT_TRUE(RunUntil(inFront, 1.0f));
    EXPECT_FALSE(w->targetInMouth) << "the claws hold the bystander";
    // Caught with its claws shut, it retreats with the bystander; the target is left where it is.
    ASSERT_TRUE(RunUntil([&] { return inFront() && w->aiState == Worm::AIState::hiding; }, 1.5f));
    Body(target)->SetVelocity({0, 0});
    const Vector3 held = target->transform.Position();
    for (int i = 0; i < 24; ++i) {
        inFront();
        Frames(1);
    }
    ASSERT_TRUE(w->preyInMouth) << "still holding the bystander";
    EXPECT_LT((target->transform.Position() - held).Magnitude(), 0.05f) << "the target is not dragged";
    world->Destroy(bystander);
}

}  // namespace
