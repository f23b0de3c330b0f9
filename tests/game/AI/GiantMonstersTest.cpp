/*
 * Runs the game's large creatures through whole attacks and departures in a small simulated world.
 * The jaws tests create a monster zone and advance time until its fields show that it has noticed
 * the jellyfish, attacked and bitten. The squid test builds its animal by hand and calls the
 * targeting methods directly, and the decorative monster is tested only for how it leaves. The
 * world, hub, player and jellyfish come from the shared fixture, and the hub records the cause of
 * death. Values read at enabling must be set while the object is inactive.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/AI/GiantSquid.h"
#include "game/InGame/AI/Monster.h"
#include "game/InGame/AI/Parasite.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/InGame/WorldGeneration/Misc/DecorativeMonster.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;

namespace {

class GiantMonstersTest : public testsupport::CreatureWorld {
protected:
    // The jaws' zone from its template, at `at`, enabled at the hub's current difficulty.
    Monster* MakeZone(Vector2 at, int difficultyTrigger = 0, float rarity = 0.0f) {
        SceneObject* zone = world->Instantiate("MonsterZone", {at.x, at.y, 0});
        EXPECT_NE(zone, nullptr);
        // The zone is switched off while its two fields change, so the enabling that follows
        // judges the test's values. The hub's difficulty must therefore be set before this helper
        // is called.
        zone->SetActive(false);
        Monster* m = zone->GetComponent<Monster>();
        m->difficultyTrigger = difficultyTrigger;
        m->rarity = rarity;
        zone->SetActive(true);
        Frames(1);
        return m;
    }
    // The mouth object is active only during the bite, so its own active flag marks the deadly
    // window. A zone without a mouth counts as not live.
    static bool MouthLive(const Monster& m) { return m.mouthCollider && m.mouthCollider->activeSelf(); }
};

TEST_F(GiantMonstersTest, AZoneArmsByDifficultyAndRarity) {
    struct Case {
        int difficulty, trigger;
        float rarity;
        bool armed;
    };
    // The trigger bound is inclusive: a trigger of 5 stays quiet at difficulty 0 and arms at
    // exactly 5. A rarity of 1 keeps the zone unarmed even at difficulty 40 with a trigger of 0.
    const Case cases[] = {
        {0, 5, 0.0f, false},  {5, 5, 0.0f, true}, {40, 5, 0.0f, true},
        {40, 0, 1.0f, false}, {0, 0, 0.0f, true},
    };
    for (const Case& c : cases) {
        hub->Difficulty = c.difficulty;
        Monster* m = MakeZone({0, 0}, c.trigger, c.rarity);
        EXPECT_EQ(m->zoneActive, c.armed) << c.difficulty << " " << c.trigger << " " << c.rarity;
        if (!c.armed) {
            // The other tests give an armed zone up to 8.5 s to attack, so silence for 9.5 s means
            // it will not attack at all, not that it is late.
            Seconds(9.5f);
            EXPECT_FALSE(m->attacking) << "an unarmed zone never reacts to the jellyfish";
            EXPECT_FALSE(jelly->isDead);
        }
        world->Destroy(&m->gameObject());
        Frames(1);
    }
}

TEST_F(GiantMonstersTest, TheJawsSnapWithinHalfASecondAndKillWithTheirCause) {
    Monster* m = MakeZone({0.5f, 0.5f});
    ASSERT_TRUE(RunUntil([&] { return m->triggered; }, 0.2f)) << "the jellyfish is inside";
    ASSERT_TRUE(RunUntil([&] { return m->attacking; }, 8.5f));
    // The later times count from the start of the attack: the mouth goes live at about 1.35 s,
    // closes at about 1.85 s, and the attack ends at about 6.85 s, 5 s after the mouth has closed.
    float start = Time::time();
    EXPECT_TRUE(m->monster->activeSelf());
    // Death is accepted as well, because the bite may land in the same step in which the mouth
    // goes live.
    ASSERT_TRUE(RunUntil([&] { return MouthLive(*m) || jelly->isDead; }, 2.0f));
    EXPECT_NEAR(Time::time() - start, 1.35f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return jelly->isDead; }, 0.6f)) << "a still jellyfish is caught";
    EXPECT_EQ(hub->causeOfDeath, DeathType::Monster);
    ASSERT_TRUE(RunUntil([&] { return !MouthLive(*m); }, 1.0f));
    EXPECT_NEAR(Time::time() - start, 1.85f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return !m->attacking; }, 6.0f));
    EXPECT_NEAR(Time::time() - start, 6.85f, 0.05f);
}

TEST_F(GiantMonstersTest, TheHeadFollowsOnlyWhileThePlayerStaysInTheZone) {
    Monster* m = MakeZone({0, 0});
    jelly->lightDoesNotDeplete = true;
    ASSERT_TRUE(RunUntil([&] { return m->attacking; }, 8.5f));
    Seconds(0.2f);
    player->transform.SetPosition({1.5f, 1.0f, 0});
    // Together with the 0.2 s above this reaches 1.0 s into the attack, before the mouth opens at
    // about 1.35 s, so the pursuit is measured before the bite.
    Seconds(0.8f);
    Vector3 head = m->monsterFront->transform.Position();
    EXPECT_LT((Vector2{head.x, head.y} - Vector2{1.5f, 1.0f}).Magnitude(), 0.6f)
        << "the head pursues the jellyfish";
    player->transform.SetPosition({20, 0, 0});  // out of the zone
    // The exit has to be noticed first. The head's resting place is sampled only after that, so a
    // later shift would mean it still pursues.
    Frames(3);
    EXPECT_FALSE(m->playerInside);
    Vector3 left = m->monsterFront->transform.Position();
    Seconds(0.2f);
    EXPECT_NEAR((m->monsterFront->transform.Position() - left).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(GiantMonstersTest, DisabledMidAttackTheZoneAttacksAgainWhenBack) {
    Monster* m = MakeZone({0, 0});
    jelly->isDead = true;  // a ghost: the jaws still snap, nobody dies
    ASSERT_TRUE(RunUntil([&] { return m->attacking; }, 8.5f));
    // 1.5 s falls between the mouth opening at about 1.35 s and closing at about 1.85 s. The zone
    // is thus disabled with a live mouth, which must not still be live after enabling.
    Seconds(1.5f);
    m->gameObject().SetActive(false);
    EXPECT_FALSE(m->attacking);
    m->gameObject().SetActive(true);
    EXPECT_FALSE(MouthLive(*m));
    ASSERT_TRUE(RunUntil([&] { return m->triggered; }, 0.2f));
    EXPECT_TRUE(RunUntil([&] { return m->attacking; }, 8.5f));
}

TEST_F(GiantMonstersTest, ACreatureInTheBiteRidesTheLowerJawDownAndIsGone) {
    Monster* m = MakeZone({0, 0});
    jelly->isDead = true;
    SceneObject* o = world->CreateObject("Parasite");
    o->layer = 24;
    // Body, collider and layer are in place before the parasite component is first enabled.
    o->SetActive(false);
    o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    Parasite* p = o->AddComponent<Parasite>();
    o->SetActive(true);
    // The reference turns empty once the creature is destroyed. The raw pointers may be used only
    // while it holds, which is why the wait below tests it before reading the state.
    Ref<SceneObject> ref(o);
    ASSERT_TRUE(RunUntil([&] { return m->attacking; }, 8.5f));
    // The jellyfish slips out; the creature lies where the bite lands.
    Seconds(1.2f);
    // The player leaves shortly before the mouth opens at about 1.35 s, and the creature is then
    // put on the head's current place, so it is what the bite catches.
    player->transform.SetPosition({20, 0, 0});
    Frames(2);
    o->transform.SetPosition(m->monsterFront->transform.Position());
    ASSERT_TRUE(RunUntil([&] { return !ref || p->aiState == Parasite::AIState::eaten; }, 1.0f));
    // The wait also ends if the creature vanishes. It must still exist here, or it would not have
    // been carried down.
    ASSERT_TRUE(ref);
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 2.5f)) << "carried past depth 5 and gone";
}

TEST_F(GiantMonstersTest, ADecorativeMonsterLeavesByItsPoolOrOutOfSight) {
    SceneObject* placed = world->CreateObject("Prop");
    auto* deco = placed->AddComponent<DecorativeMonster>();
    deco->Block();
    // This is longer than the roughly 3 s that Unblock takes to hide the prop, so a countdown
    // wrongly started by Block would show.
    Seconds(4.0f);
    EXPECT_TRUE(placed->activeSelf()) << "Block does nothing";
    deco->Unblock();
    // The two waits bracket the moment of hiding: still visible at 2.9 s, hidden by 3.1 s.
    Seconds(2.9f);
    EXPECT_TRUE(placed->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(placed->activeSelf()) << "a prop placed in a chunk is hidden, not pooled";
    EXPECT_FALSE(Pools::Get(*world).Pool(Deeplume::Constants::SpawnPoolNames::Wildlife).IsSpawned(placed));
}

TEST_F(GiantMonstersTest, TheSquidSnapsOnlyAtAJellyfishInOpenWaterAndLeavesWhenScared) {
    SceneObject* o = world->CreateObject("Squid");
    o->SetActive(false);
    auto* squid = o->AddComponent<GiantSquid>();
    SceneObject* mouth = world->CreateObject("Mouth", &o->transform);
    mouth->tag = "Deadly";
    mouth->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    squid->mouthCollider = mouth;
    o->SetActive(true);
    Frames(1);
    // Activated by hand so that CheckTarget can be called directly, and the rock alone separates
    // the refused attack from the accepted one.
    squid->monsterActivated = true;
    SceneObject* rock = Wall({0, 0}, {2, 2});
    Frames(1);
    squid->CheckTarget();
    EXPECT_FALSE(squid->attacking) << "the jellyfish is inside rock";
    world->Destroy(rock);
    Frames(1);
    squid->CheckTarget();
    EXPECT_TRUE(squid->attacking);
    ASSERT_TRUE(RunUntil([&] { return mouth->activeSelf(); }, 1.5f));
    ASSERT_TRUE(RunUntil([&] { return jelly->isDead; }, 0.5f));
    EXPECT_EQ(hub->causeOfDeath, DeathType::None)
        << "a deadly collider outside a monster zone names no cause";

    struct Angle {
        float z, min, max;
        bool allowed;
    };
    // Both cases share the range 0 to 45 degrees: 10 lies inside it and 90 outside.
    for (const Angle& a : {Angle{10, 0, 45, true}, Angle{90, 0, 45, false}}) {
        o->transform.SetEulerAngles({0, 0, a.z});
        squid->restrictAngle = true;
        squid->minAngle = a.min;
        squid->maxAngle = a.max;
        EXPECT_EQ(squid->CheckOrientation(), a.allowed) << a.z;
    }
    Ref<SceneObject> ref(o);
    squid->Scare();
    // The scared squid is still there after 1.1 s and destroyed by 1.3 s. Only the reference is
    // read from here on, since the object itself goes away.
    Seconds(1.1f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
