/*
 * Drives a WallCrawler through its states in a small physics world and checks each change against
 * the clock, the jellyfish's energy or the crawler's own fields. MakeCrawler builds one crawler
 * with known tuning, and the tests then place a wall, a predator or a blocker near it and step
 * frames until the expected state appears or a deadline passes. Sight, patience and the escape fan
 * are asked directly, through tables of cases. The behaviour tests depend on starting distances
 * measured against visionRange and attackDistance, so a change to the tuning in MakeCrawler shifts
 * their outcome.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/AI/CreaturePursuit.h"
#include "game/InGame/AI/WallCrawler.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;
using State = WallCrawler::AIState;

namespace {

// Both are layer indices, not masks, so they are shifted before use as a filter. A collider counts
// as a predator here only when a test puts it on layer 28.
constexpr int kHunters = 25, kNoPredators = 28;

class WallCrawlerTest : public testsupport::CreatureWorld {
protected:
    // The object stays inactive while its parts are added, so the crawler first wakes with its
    // collider, pincers and tuning in place. The tune callback runs after the defaults and before
    // activation, which lets a test override a field that is read at the start. The single frame
    // at the end lets the crawler start before the test touches it.
    WallCrawler* MakeCrawler(Vector2 at, const std::function<void(WallCrawler&)>& tune = {}) {
        SceneObject* o = world->CreateObject("Crawler");
        o->layer = kHunters;
        o->transform.SetPosition({at.x, at.y, 0});
        o->SetActive(false);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(0.1f);
        rb->SetDrag(2.0f);
        o->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.3f});
        SceneObject* pincers = world->CreateObject("Pincers", &o->transform);
        pincers->tag = "Toxic";
        pincers->transform.SetLocalPosition({0.4f, 0, 0});
        pincers->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        WallCrawler* c = o->AddComponent<WallCrawler>();
        c->mouthCollider = pincers;
        c->obstacleLayers = 1 << 8;
        c->predators = 1 << kNoPredators;
        c->preys = 1 << 9;
        c->visionRange = 3.0f;
        c->wanderSpeed = 0.04f;
        c->chaseSpeed = 0.15f;
        c->attackDistance = 1.0f;
        // Equal bounds leave no random spread in the pause between attacks.
        c->minTimeBetweenAttacks = c->maxTimeBetweenAttacks = 1.0f;
        if (tune) tune(*c);
        o->SetActive(true);
        Frames(1);
        return c;
    }
};

TEST_F(WallCrawlerTest, SightAndPatienceGrowWithTheDifficulty) {
    WallCrawler* c = MakeCrawler({-8, 6});
    struct Case {
        int difficulty;
        float sight, giveUp;
    };
    // Both values are squared distances: a visionRange of 3 gives 9 at difficulty 0. The give-up
    // figures fit 40 + 2 × difficulty, so 30 gives 100 and 150 gives 340. Difficulty 500 gives the
    // same pair as 150, which pins the ceiling of both curves.
    const Case cases[] = {{0, 9.0f, 40.0f}, {30, 12.0f, 100.0f}, {150, 18.0f, 340.0f}, {500, 18.0f, 340.0f}};
    for (const Case& k : cases) {
        EXPECT_FLOAT_EQ(c->SightRangeSqr(k.difficulty), k.sight) << k.difficulty;
        EXPECT_FLOAT_EQ(WallCrawler::GiveUpDistSqr(k.difficulty), k.giveUp) << k.difficulty;
    }
}

TEST_F(WallCrawlerTest, ItNoticesAheadWithinRangeBehindOnlyCloseAndNeverThroughRock) {
    struct Case {
        const char* name;
        float distance;
        Vector2 facing;
        bool wall, passive, notices;
    };
    // The crawler stands left of the origin, so facing +x is ahead. Both 2.7 and 2.0 lie inside
    // the visionRange of 3; the two cases facing away show that the shorter reach behind ends
    // somewhere between them.
    const Case cases[] = {
        {"ahead in range", 2.7f, {1, 0}, false, false, true},
        {"behind in range", 2.7f, {-1, 0}, false, false, false},
        {"behind and close", 2.0f, {-1, 0}, false, false, true},
        {"through rock", 2.0f, {1, 0}, true, false, false},
        {"passive", 2.0f, {1, 0}, false, true, false},
    };
    for (const Case& k : cases) {
        // The wall at x = -1 stands halfway between the crawler at -2 and the origin.
        SceneObject* rock = k.wall ? Wall({-1.0f, 0}, {0.3f, 3}) : nullptr;
        WallCrawler* c = MakeCrawler({-k.distance, 0}, [&](WallCrawler& w) { w.passive = k.passive; });
        // With its routines stopped and its state set to idle, the crawler cannot start acting on
        // its own before the question is put.
        c->StopAllRoutines();
        c->aiState = State::idle;
        c->smoothDirection = k.facing;
        c->FixedUpdate();
        // The facing is set again because the physics step may have turned the crawler, and the
        // case must be judged with the facing it names.
        c->smoothDirection = k.facing;
        EXPECT_EQ(c->NoticesPlayer(), k.notices) << k.name;
        // Crawler and rock go before the next case, and the frame lets the removal take effect, so
        // that one case's wall cannot block the view in another.
        world->Destroy(&c->gameObject());
        if (rock) world->Destroy(rock);
        Frames(1);
    }
}

TEST_F(WallCrawlerTest, ItBitesWithItsPincersForHalfASecondAndTheStingPoisons) {
    // At 1.6 from the origin the crawler is outside its attackDistance of 1, so it has to close in
    // before it can bite.
    WallCrawler* c = MakeCrawler({-1.6f, 0}, [](WallCrawler& w) {
        w.contactHurts = true;
        w.contactDamage = 8.0f;
    });
    ASSERT_TRUE(RunUntil([&] { return c->aiState == State::attacking; }, 3.0f))
        << WallCrawler::StateName(c->aiState);
    float bite = Time::time();
    EXPECT_TRUE(c->mouthCollider->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !c->mouthCollider->activeSelf(); }, 1.0f));
    // Both moments are seen only at frame boundaries, hence a tolerance instead of an exact
    // duration.
    EXPECT_NEAR(Time::time() - bite, WallCrawler::kBiteTime, 0.05f);
    EXPECT_TRUE(RunUntil([&] { return jelly->poisoned; }, 3.0f))
        << "the jellyfish's own rules answer the sting";
    EXPECT_LT(jelly->CurrentEnergy(), Jelly::kFullEnergy);
}

TEST_F(WallCrawlerTest, ItsTouchStingsAndPushesButCostsNoLight) {
    // An attackDistance of zero together with the cleared mouthCollider leaves the body's contact
    // as the one source of harm.
    WallCrawler* c = MakeCrawler({-0.9f, 0}, [](WallCrawler& w) {
        w.contactHurts = true;
        w.contactDamage = 8.0f;
        w.knockBack = true;
        w.knockBackForce = 30.0f;
        w.attackDistance = 0.0f;
    });
    c->mouthCollider = {};  // no bite: the touch alone
    // It is thrown at the player along +x, so a positive player velocity afterwards means a push
    // away from the crawler.
    Body(&c->gameObject())->SetVelocity({3, 0});
    ASSERT_TRUE(RunUntil([&] { return c->lastDamageTime > 0.0f; }, 1.0f));
    Frames(3);
    EXPECT_FLOAT_EQ(jelly->CurrentEnergy(), Jelly::kFullEnergy);
    EXPECT_GT(Body(player)->velocity().x, 0.0f) << "pushed away";
    EXPECT_NE(c->aiState, State::idle);
}

TEST_F(WallCrawlerTest, ItEvadesAPredatorAndIdlesOnceItIsFarOrGone) {
    WallCrawler* c = MakeCrawler({6, 6});
    // The predator's centre is 3 away, equal to visionRange, and its radius of 0.3 brings the near
    // edge to 2.7.
    SceneObject* predator = StaticCollider({9, 6}, kNoPredators, 0.3f);
    ASSERT_TRUE(RunUntil([&] { return c->aiState == State::evading; }, 1.0f));
    ASSERT_TRUE(c->IsRoutineRunning("Evade"));
    // Deactivating the predator stands for its disappearance; the crawler has to drop the chase
    // within 0.3 seconds and not run out a long escape.
    predator->SetActive(false);
    ASSERT_TRUE(RunUntil([&] { return c->aiState != State::evading; }, 0.3f));
    EXPECT_EQ(c->aiState, State::idle);
}

TEST_F(WallCrawlerTest, TheEscapeTakesTheFirstFreeProbeOfItsFan) {
    // The crawler at the origin flees a predator on its left: straight away is +x.
    struct Case {
        const char* name;
        std::vector<float> blocked;  // probe angles closed by rock
        float expected;              // the angle taken; NAN when none is free
    };
    // The probes are tried in the order 0, -30, 30, -60, 60, -90, 90. A case closes some of the
    // leading ones and expects the next in line, so a reordered kProbeAngles fails here even if
    // its angles stay the same.
    const Case cases[] = {
        {"straight away", {}, 0.0f},
        {"first turn", {0}, -30.0f},
        {"second turn", {0, -30}, 30.0f},
        {"third turn", {0, -30, 30, -60}, 60.0f},
        {"last turn", {0, -30, 30, -60, 60, -90}, 90.0f},
        {"boxed in", {0, -30, 30, -60, 60, -90, 90}, NAN},
    };
    Vector2 origin{20, 20};
    for (const Case& k : cases) {
        std::vector<SceneObject*> rocks;
        for (float a : k.blocked) {
            float r = a * 3.14159265f / 180.0f;
            // Each rock closes one probe only. At 0.8 from the origin, a ray 30 degrees to the
            // side passes 0.8 × sin 30° = 0.4 from the rock's centre, well clear of its 0.12
            // radius.
            rocks.push_back(StaticCollider(origin + Vector2{std::cos(r), std::sin(r)} * 0.8f, 8, 0.12f));
        }
        Frames(1);
        // A value no probe could produce, so that an untouched target can be told from a written
        // one.
        Vector2 target{7, 7};
        bool free = Deeplume::AI::CreaturePursuit::FirstFreeProbe(origin, {2, 0}, WallCrawler::kProbeAngles,
                                                                  1.0f, 1 << 8, target);
        // NAN never compares equal, even to itself, so the boxed-in case has to be picked out with
        // isnan.
        if (std::isnan(k.expected)) {
            EXPECT_FALSE(free) << k.name;
            EXPECT_EQ(target, (Vector2{7, 7})) << k.name << ": the direction is kept";
        } else {
            ASSERT_TRUE(free) << k.name;
            float angle = std::atan2(target.y, target.x) * 180.0f / 3.14159265f;
            EXPECT_NEAR(angle, k.expected, 0.1f) << k.name;
            // The flight vector {2, 0} is rotated and keeps its length of 2.
            EXPECT_NEAR(target.Magnitude(), 2.0f, 1e-4f) << k.name << ": the way away, not normalised";
        }
        for (SceneObject* r : rocks) world->Destroy(r);
        Frames(1);
    }
}

TEST_F(WallCrawlerTest, ABlockerTurnsBackEvenASmallCrawlerButNotAWanderingOne) {
    // A passive one, far from the jellyfish: no prey scan pulls it back into a chase meanwhile.
    WallCrawler* c = MakeCrawler({-8, 6}, [](WallCrawler& w) { w.passive = true; });
    c->aiState = State::idle;
    StaticCollider({-8, 6}, 17, 0.3f, "MonsterBlocker", true);
    ASSERT_TRUE(RunUntil([&] { return c->aiState == State::stuck; }, 0.5f))
        << WallCrawler::StateName(c->aiState);
    // Both later checks count from this moment: leaving begins after 6 seconds and idling after 8,
    // so the leaving itself takes about 2.
    float stuck = Time::time();
    ASSERT_TRUE(RunUntil([&] { return c->aiState == State::leaving; }, 6.5f));
    EXPECT_NEAR(Time::time() - stuck, 6.0f, 0.1f);
    ASSERT_TRUE(RunUntil([&] { return c->aiState == State::idle; }, 2.5f));
    EXPECT_NEAR(Time::time() - stuck, 8.0f, 0.1f);

    WallCrawler* wanderer = MakeCrawler({8, -6}, [](WallCrawler& w) { w.passive = true; });
    // The same blocker in the same relative place; only the starting state differs from the first
    // half.
    wanderer->aiState = State::wandering;
    StaticCollider({8, -6}, 17, 0.3f, "MonsterBlocker", true);
    Frames(3);
    EXPECT_NE(wanderer->aiState, State::stuck);
}

}  // namespace
