/*
 * Tests the small fish that the player eats: how it picks an escape heading, when it notices the
 * player, how the magnet holds it, and what being eaten changes. Fish come from the Wildlife pool
 * and go back to it, so the tests look at the active flag, the hub's list of active fauna and the
 * number of spawned effects. The tutorial variant is built by hand and linked to a fog wall that
 * opens when it is eaten. The discovery flag is shared by the whole process and is cleared before
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/InGame/AI/BulbFish.h"
#include "game/InGame/AI/BulbFishTutorial.h"
#include "game/InGame/AI/PreyFishMotion.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Misc/BlockingFog.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;
using Deeplume::AI::PreyFishMotion;

namespace {

// The wall layer as a number and as the bit mask which the flight probes take: 1 << 8 is 256.
constexpr int kWalls = 8, kWallMask = 1 << kWalls;

class PreyFishTest : public testsupport::CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        // The flag is static and would otherwise carry over from one test to the next.
        GameManager::BulbFishIsDiscovered = false;
    }
    // Returns null when the pool yields no object, so a test that uses the fish must assert on it
    // first.
    BulbFish* SpawnFish(Vector2 at) {
        SceneObject* o = Pools::Get(*world).Pool("Wildlife").Spawn("BulbFish", {at.x, at.y, 0}).Get();
        return o ? o->GetComponent<BulbFish>() : nullptr;
    }
    bool InActiveFauna(const SceneObject* o) const {
        return std::any_of(hub->activeFauna.begin(), hub->activeFauna.end(),
                           [o](const auto& r) { return r.Get() == o; });
    }
    // This counts the effects spawned at the moment, so tests compare it with a count taken just
    // before the meal instead of with a fixed number.
    size_t EatEffects() { return Pools::Get(*world).Pool("Effects").SpawnedCount(); }
    void PlayerAt(Vector2 at) {
        player->transform.SetPosition({at.x, at.y, 0});
        // Velocity left from earlier motion would carry the player away from the spot just set.
        Body(player)->SetVelocity({0, 0});
    }
};

}  // namespace

// The fish at (10, 0) flees a player at (8, 0): straight away along +x when it can, else along the first
// free probe of -45, +45, -90, +90, -120, +120, -140, +140 degrees.
TEST_F(PreyFishTest, AFlightTakesTheFirstFreeWayOfItsProbeOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vector2, Vector2>> walls;  // centre, size
        std::optional<float> heading;
    };
    // The first rock covers y -0.3 to 0.3 at x 11.1, where the -45 degree probe is already at y
    // -1.1 and passes. The second rock sits around (11, -1), right on that probe, so +45 is the
    // next free way. Four walls one unit away on each side block the whole order and give no
    // heading.
    const Case cases[] = {
        {"open water", {}, 0.0f},
        {"rock ahead", {{{11.2f, 0}, {0.2f, 0.6f}}}, -45.0f},
        {"rock ahead and to the right", {{{11.2f, 0}, {0.2f, 0.6f}}, {{11.0f, -1.0f}, {0.6f, 0.2f}}}, 45.0f},
        {"walled in",
         {{{11.0f, 0}, {0.2f, 4}}, {{9.0f, 0}, {0.2f, 4}}, {{10, 1}, {4, 0.2f}}, {{10, -1}, {4, 0.2f}}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<SceneObject*> rocks;
        for (auto [at, size] : c.walls) rocks.push_back(Wall(at, size));
        Frames(1);
        std::optional<float> h = PreyFishMotion::FleeHeading({10, 0}, {8, 0}, 2.0f, kWallMask);
        ASSERT_EQ(h.has_value(), c.heading.has_value()) << c.what;
        if (h) {
            EXPECT_NEAR(*h, *c.heading, 1e-3f) << c.what;
        }
        // Removed at once, since a rock that lingered would block probes in the next case.
        for (SceneObject* r : rocks) world->DestroyImmediate(r);
    }
}

TEST_F(PreyFishTest, AFishWithEveryWayBlockedKeepsItsHeadingAtFullSpeed) {
    BulbFish* fish = SpawnFish({10, 5});
    ASSERT_NE(fish, nullptr);
    // The fish faces +y while the threat is to its left, so a free flight would go along +x. A
    // velocity along +y shows that it kept its heading.
    fish->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    fish->collisionLayer = kWallMask;
    for (auto [at, size] : {std::pair<Vector2, Vector2>{{11, 5}, {0.2f, 4}},
                            {{9, 5}, {0.2f, 4}},
                            {{10, 6}, {4, 0.2f}},
                            {{10, 4}, {4, 0.2f}}})
        Wall(at, size);
    Frames(1);
    fish->Escape({8, 5, 0});
    Vector2 v = Body(&fish->gameObject())->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.y, fish->escapeForce, 1e-3f);
}

TEST_F(PreyFishTest, TheFishIgnoresThePlayerForASecondThenFlees) {
    BulbFish* fish = SpawnFish({1.5f, 0});
    ASSERT_NE(fish, nullptr);
    // Without wandering, a velocity can only come from the flight.
    fish->wanderWhenIdle = false;
    // The checks at 0.8 s and 1.2 s bracket the first look, which comes about one second after
    // spawning.
    Seconds(0.8f);
    EXPECT_EQ(fish->scareTime, 0.0f);
    Seconds(0.4f);
    EXPECT_GT(fish->scareTime, 0.0f) << "fled at its first look";
    EXPECT_GT(Body(&fish->gameObject())->velocity().x, 0.0f) << "away from the player";
}

TEST_F(PreyFishTest, TheMagnetHoldsTheFishForOneSecondFromTheFirstPull) {
    BulbFish* fish = SpawnFish({1.5f, 0});
    ASSERT_NE(fish, nullptr);
    // The pulls come at 0.5 s and 0.9 s. The hold therefore ends at 1.5 s if it counts from the
    // first, but at 1.9 s if the second renewed it. The checks at 1.2 s and 1.6 s tell the two
    // apart.
    Seconds(0.5f);
    fish->gameObject().SendMessage("Magnetize");
    Seconds(0.4f);
    fish->gameObject().SendMessage("Magnetize");
    Seconds(0.3f);
    EXPECT_TRUE(fish->inMagnet);
    // By now an unheld fish this close would already have fled by itself, so a scare time of 0
    // covers both that flight and the one asked for here.
    fish->Escape(player->transform.Position());
    EXPECT_EQ(fish->scareTime, 0.0f) << "no flight while held";
    Seconds(0.4f);
    EXPECT_FALSE(fish->inMagnet) << "the second pull did not extend the first";
}

// Two bodies of the player touch the fish in the same step: one meal, one effect, one return.
TEST_F(PreyFishTest, AFishIsEatenOnceWhateverTheContactsOfAStep) {
    // Outside the tutorial the meal is recorded as a discovery. The next test covers the opposite
    // setting.
    hub->tutorialManager->inTutorial = false;
    BulbFish* fish = SpawnFish({0, 3});
    ASSERT_NE(fish, nullptr);
    // Kept because the eaten fish is returned to its pool and switched off, not destroyed, so its
    // object can still be examined afterwards.
    SceneObject* fishObject = &fish->gameObject();
    Frames(1);
    size_t effectsBefore = EatEffects();
    StaticCollider({-0.3f, 3}, 9, 0.2f, "Player");
    StaticCollider({0.3f, 3}, 9, 0.2f, "Player");
    Frames(2);
    EXPECT_EQ(EatEffects(), effectsBefore + 1);
    EXPECT_FALSE(fishObject->activeSelf());
    EXPECT_FALSE(InActiveFauna(fishObject));
    EXPECT_TRUE(GameManager::BulbFishIsDiscovered);
}

TEST_F(PreyFishTest, NoDiscoveryIsRecordedDuringTheTutorial) {
    hub->tutorialManager->inTutorial = true;
    SpawnFish({0, 3});
    StaticCollider({0.3f, 3}, 9, 0.2f, "Player");
    Frames(2);
    EXPECT_FALSE(GameManager::BulbFishIsDiscovered);
}

TEST_F(PreyFishTest, AFishLeavesTheActiveFaunaWhenReturnedEvenWhileTheApplicationPauses) {
    BulbFish* fish = SpawnFish({4, 4});
    ASSERT_NE(fish, nullptr);
    SceneObject* o = &fish->gameObject();
    EXPECT_TRUE(InActiveFauna(o));
    hub->OnApplicationPause(true);
    // The fish is returned while the application is paused, and must leave the list in that state
    // too.
    Pools::Get(*world).Pool("Wildlife").Despawn(o);
    hub->OnApplicationPause(false);
    EXPECT_FALSE(InActiveFauna(o));
}

namespace {

// The tutorial's prey in front of its fog wall.
class TutorialPreyTest : public PreyFishTest {
protected:
    // The order matters: the prey gets its wall while inactive, and enabling it is what raises the
    // wall.
    void SetUp() override {
        PreyFishTest::SetUp();
        SceneObject* wall = world->Instantiate("BlockingFog");
        ASSERT_NE(wall, nullptr);
        wall->transform.SetPosition({0, 6, 0});
        fog = wall->GetComponent<BlockingFog>();
        // Switched off first, so that finding the wall active later proves that the prey raised
        // it.
        wall->SetActive(false);
        SceneObject* o = world->CreateObject("Tutorial Prey");
        o->SetActive(false);
        o->tag = "Prey";
        o->transform.SetPosition({0, 4, 0});
        o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        prey = o->AddComponent<BulbFishTutorial>();
        prey->blockingFog = fog;
        o->SetActive(true);
        Frames(1);
    }
    BlockingFog* fog = nullptr;
    BulbFishTutorial* prey = nullptr;
};

}  // namespace

TEST_F(TutorialPreyTest, EatingTheTutorialPreyLiftsItsFogWall) {
    ASSERT_TRUE(fog->gameObject().activeSelf()) << "the prey raises its wall";
    EXPECT_TRUE(fog->colliderGO->activeSelf());
    EXPECT_FALSE(InActiveFauna(&prey->gameObject())) << "the floating origin leaves it alone";
    size_t effectsBefore = EatEffects();
    // Puts the player 0.4 below the prey, close enough for the two to touch.
    PlayerAt({0, 3.6f});
    Frames(2);
    EXPECT_FALSE(prey->gameObject().activeSelf());
    EXPECT_FALSE(fog->colliderGO->activeSelf()) << "the way is open";
    EXPECT_EQ(EatEffects(), effectsBefore + 1);
    EXPECT_FALSE(GameManager::BulbFishIsDiscovered);
}
