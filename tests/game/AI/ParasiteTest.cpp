/*
 * Follows a parasite through its states: wandering, chasing, clinging to the jellyfish's hood, and
 * dizzy after being knocked off. MakeParasite builds a tuned animal, and Touch throws it at the
 * player with a chosen swimming direction, which decides between latching on and a mere chase. The
 * effects are read on both sides, in the parasite's state, body and collider and in the
 * jellyfish's parasite lists and light factor. Detaching has two forms, a knock that wears off and
 * a reset that does not. Speed scaling and sight are tested without a touch.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/AI/Parasite.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;
using State = Parasite::AIState;

namespace {

// These are layer numbers, not masks. A field that takes a mask needs them shifted, as predators
// does below.
constexpr int kSmallFish = 24, kHunters = 25;

class ParasiteTest : public testsupport::CreatureWorld {
protected:
    void SetUp() override {
        // The base fixture goes first, because the lines below already use its world, player and
        // jellyfish.
        CreatureWorld::SetUp();
        // The bare player of the creature world has no jellyfish model: give it the hood bone to cling to.
        SceneObject* hood = world->CreateObject("Hood_Mid", &player->transform);
        hood->transform.SetLocalPosition({0, 0.2f, 0});
        jelly->hoodTransform = hood;
    }
    // A parasite at `at`, tuned by `tune` before it wakes; it swims towards the jellyfish when `facing`.
    Parasite* MakeParasite(Vector2 at, const std::function<void(Parasite&)>& tune = {}) {
        SceneObject* o = world->CreateObject("Parasite");
        o->layer = kSmallFish;
        o->transform.SetPosition({at.x, at.y, 0});
        // The object stays inactive until its fields are final. The caller's tuning runs last, so
        // it overrides the defaults set here, and enabling then works with the result.
        o->SetActive(false);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(0.1f);
        rb->SetDrag(2.0f);
        rb->SetFixedRotation(true);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.15f);
        Parasite* p = o->AddComponent<Parasite>();
        p->obstacleLayers = 1 << 8;
        p->predators = 1 << kHunters;
        p->wanderSpeed = 0.05f;
        p->chaseSpeed = 0.2f;
        p->visionRange = 4.0f;
        if (tune) tune(*p);
        o->SetActive(true);
        Frames(1);
        return p;
    }
    // Pushes the parasite into the jellyfish, swimming `direction` as it goes.
    void Touch(Parasite& p, Vector2 direction) {
        // Its own routines are stopped so that they cannot change the state or direction before
        // contact.
        p.StopAllRoutines();
        p.aiState = State::wandering;
        p.move = false;
        // The swimming direction and the body's motion are separate. The body is always driven at
        // the player, so with (-1, 0) a parasite to the player's left moves right while it counts
        // as swimming left, which makes the touch backwards.
        p.smoothDirection = direction;
        Vector3 to = player->transform.Position() - p.transform().Position();
        Body(&p.gameObject())->SetVelocity(Vector2{to.x, to.y}.Normalized() * 4.0f);
    }
};

TEST_F(ParasiteTest, SpeedsScaleWithSizeAndSpreadByChance) {
    struct Case {
        Parasite::ScaleSpeedMethod method;
        float scale, power, factor;
    };
    // With biggerFaster the factor is the scale raised to the power: 2 squared gives 4, so a chase
    // speed of 0.2 becomes 0.8. With smallerFaster, scales of 1 and 2.5 leave the speed unchanged.
    const Case cases[] = {
        {Parasite::ScaleSpeedMethod::smallerFaster, 0.5f, 1.0f, 1.5f},
        {Parasite::ScaleSpeedMethod::smallerFaster, 0.9f, 1.0f, 1.9f},
        {Parasite::ScaleSpeedMethod::smallerFaster, 1.0f, 1.0f, 1.0f},
        {Parasite::ScaleSpeedMethod::smallerFaster, 2.5f, 2.0f, 1.0f},
        {Parasite::ScaleSpeedMethod::biggerFaster, 2.0f, 2.0f, 4.0f},
    };
    Parasite* p = MakeParasite({-6, 4});
    for (const Case& c : cases) {
        p->transform().SetLocalScale({c.scale, c.scale, 1});
        p->scaleSpeed = true;
        p->scaleSpeedMethod = c.method;
        p->scaleSpeedPower = c.power;
        // No spread, so the factor can be compared exactly.
        p->speedRandomness = 0.0f;
        p->SetSpeeds();
        EXPECT_NEAR(p->scaleSpeedFactor, c.factor, 1e-4f) << c.scale;
        EXPECT_NEAR(p->instanceChaseSpeed, 0.2f * c.factor, 1e-4f) << c.scale;
    }
    p->transform().SetLocalScale({1, 1, 1});
    p->speedRandomness = 0.01f;
    // A spread this small makes no new draw, so the stored one is cleared here. A remainder from
    // an earlier call could otherwise shift the expected 0.05.
    p->thisParasiteSpeedRandomness = 0.0f;
    p->SetSpeeds();
    EXPECT_FLOAT_EQ(p->instanceWanderSpeed, 0.05f) << "a spread of 0.01 or less draws nothing";
    p->speedRandomness = 0.2f;
    // With a spread of 0.2 the wander speed must stay between 0.04 and 0.06. Chase and wander
    // share the draw, so their ratio stays 0.2 / 0.05 = 4 whatever is drawn.
    for (int i = 0; i < 50; ++i) {
        p->SetSpeeds();
        EXPECT_GE(p->instanceWanderSpeed, 0.05f * 0.8f - 1e-6f);
        EXPECT_LE(p->instanceWanderSpeed, 0.05f * 1.2f + 1e-6f);
        EXPECT_NEAR(p->instanceChaseSpeed / p->instanceWanderSpeed, 4.0f, 1e-4f) << "one draw for all speeds";
    }
}

TEST_F(ParasiteTest, AHeadOnTouchLatchesOntoTheHoodAndDrainsTheLight) {
    Parasite* p = MakeParasite({-1.2f, 0});
    // The parasite starts to the left of the player and swims right, so its direction matches the
    // way to the jellyfish.
    Touch(*p, {1, 0});
    ASSERT_TRUE(RunUntil([&] { return p->aiState == State::parasiting; }, 1.0f))
        << Parasite::StateName(p->aiState);
    ASSERT_EQ(jelly->parasites.size(), 1u);
    EXPECT_EQ(jelly->parasiteColliders.size(), 1u);
    EXPECT_FLOAT_EQ(jelly->parasiteFactor, 0.9f);
    // Its own collider is off while it clings and has to come back when it is detached, which the
    // knock-off test checks.
    EXPECT_FALSE(p->GetComponent<CircleCollider2D>()->enabled());

    // Carried: placed on the hood each step, wherever the jellyfish goes, at the hood's radius.
    player->transform.SetPosition({3, 2, 0});
    Frames(2);
    // The attach point is stored in the hood's local space, so it must pass through the hood's
    // transform before it is compared with a world position.
    Vector3 onHood = jelly->hoodTransform->transform.TransformPoint(p->attachPoint);
    // Placed before the physics step moves the jellyfish on by a hair.
    EXPECT_NEAR((p->transform().Position() - onHood).Magnitude(), 0.0f, 0.02f);
    float radius = jelly->thisCircleCollider2D->radius();
    // The distance from the hood's origin follows the jellyfish's collider: a radius of 0.5 would
    // give 0.6.
    EXPECT_NEAR(p->attachPoint.Magnitude(), radius * 1.2f, 1e-3f);
}

TEST_F(ParasiteTest, ASidewaysOrBackwardsTouchOnlyStartsAChase) {
    struct Case {
        const char* name;
        Vector2 swimming;
    };
    // The jellyfish lies along +x, so the x part of the direction is the cosine of the angle. At
    // 0.485 it is just under the 0.5 of 60 degrees.
    const Case cases[] = {{"from behind", {-1, 0}}, {"sideways at 61 degrees", {0.485f, 0.875f}}};
    for (const Case& c : cases) {
        Parasite* p = MakeParasite({-1.2f, 0});
        Touch(*p, c.swimming);
        // Leaving the wandering state is the sign that the touch was handled, and the state it
        // changed to is then checked.
        ASSERT_TRUE(RunUntil([&] { return p->aiState != State::wandering; }, 1.0f)) << c.name;
        EXPECT_EQ(p->aiState, State::chasing) << c.name;
        EXPECT_TRUE(jelly->parasites.empty()) << c.name;
        world->Destroy(&p->gameObject());
        Frames(1);
    }
}

TEST_F(ParasiteTest, KnockedOffItTumblesDizzyAndSwimsAgainAfterFourToSixSeconds) {
    Parasite* p = MakeParasite({-1.2f, 0});
    Touch(*p, {1, 0});
    ASSERT_TRUE(RunUntil([&] { return p->aiState == State::parasiting; }, 1.0f));
    float energy = jelly->CurrentEnergy();
    jelly->ClearParasites(false);  // as the anti-parasite ability and a light crystal do
    EXPECT_EQ(p->aiState, State::dizzy);
    EXPECT_TRUE(jelly->parasites.empty());
    EXPECT_FLOAT_EQ(jelly->parasiteFactor, 1.0f);
    // A light gravity makes it sink while dizzy. It must return to 0, the value set by
    // MakeParasite, once it recovers.
    EXPECT_FLOAT_EQ(Body(&p->gameObject())->gravityScale(), 0.2f);
    EXPECT_TRUE(p->GetComponent<CircleCollider2D>()->enabled());
    Vector3 before = p->transform().Position();
    Frames(6);
    Vector3 after = p->transform().Position();
    Vector3 away = before - player->transform.Position();
    // A positive dot product means that the movement since the knock has a part pointing away from
    // the jellyfish, whatever gravity adds.
    EXPECT_GT(Vector2::Dot({after.x - before.x, after.y - before.y}, Vector2{away.x, away.y}), 0.0f)
        << "pushed away from the jellyfish";
    p->Detach(false);  // a second knock while dizzy changes nothing
    EXPECT_EQ(p->aiState, State::dizzy);

    float knocked = Time::time();
    ASSERT_TRUE(RunUntil([&] { return p->aiState != State::dizzy; }, 7.0f));
    float dizzyFor = Time::time() - knocked;
    EXPECT_GE(dizzyFor, 4.0f - 0.05f);
    EXPECT_LE(dizzyFor, 6.0f + 0.1f);
    EXPECT_FLOAT_EQ(Body(&p->gameObject())->gravityScale(), 0.0f);
    EXPECT_GE(jelly->CurrentEnergy(), energy) << "the spikes never cost light";
}

TEST_F(ParasiteTest, AGameResetDetachesWithoutPushOrRecovery) {
    Parasite* p = MakeParasite({-1.2f, 0});
    Touch(*p, {1, 0});
    ASSERT_TRUE(RunUntil([&] { return p->aiState == State::parasiting; }, 1.0f));
    // The reset form also ends in the dizzy state but starts no RegainConsciousness routine, so
    // time alone does not bring the parasite back.
    p->Detach(true);
    EXPECT_EQ(p->aiState, State::dizzy);
    EXPECT_FALSE(p->IsRoutineRunning("RegainConsciousness"));
    // Longer than the 6 s that the longest ordinary dizziness lasts.
    Seconds(6.5f);
    EXPECT_EQ(p->aiState, State::dizzy) << "nothing wakes it: the next enabling resets it";
}

TEST_F(ParasiteTest, AVisibleJellyfishIsChasedInWorldSpaceEvenUnderAMovedParent) {
    // The creatures' pool and the jellyfish may sit under moved parents: sight and chase use world places.
    SceneObject* shifted = world->CreateObject("Shifted");
    shifted->transform.SetPosition({50, -20, 0});
    Parasite* p = MakeParasite({-3, 0});
    // The world place must stay (-3, 0), within the vision range of 4. Its local place under this
    // parent is (-53, 20), so code that mixed local and world positions would find the jellyfish
    // far out of sight.
    p->transform().SetParent(&shifted->transform, true);
    ASSERT_TRUE(RunUntil([&] { return p->aiState == State::chasing; }, 2.0f))
        << Parasite::StateName(p->aiState);
    ASSERT_TRUE(
        RunUntil([&] { return p->aiState == State::parasiting || jelly->parasites.size() == 1; }, 6.0f))
        << Parasite::StateName(p->aiState);

    Parasite* far = MakeParasite({-6, 2.2f});
    // The wall covers y 0.8 to 1.2, between the parasite at 2.2 and the player at 0. The 2.2
    // between them is well within the vision range, so only the wall prevents the chase.
    Wall({-6, 1}, {4, 0.4f});
    player->transform.SetPosition({-6, 0, 0});
    Seconds(2.5f);
    EXPECT_NE(far->aiState, State::chasing) << "never through a wall";
}

}  // namespace
