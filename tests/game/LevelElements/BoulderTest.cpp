/*
 * Checks when boulders return to their pool, trail bubbles and make a sound, and when spawners
 * drop them. The boulder tests take one from the "LooseElements" pool without gravity, so that
 * position and speed are what the test sets. The spawner tests build a trigger zone, put the
 * player in or out of it and follow the drops through the spawner's `lastBoulder`. A spawner holds
 * back while its last boulder is still above it, so tests that need many drops clear the pool
 * between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/Boulder.h"
#include "game/InGame/Misc/BoulderSpawner.h"

using namespace engine;

namespace {

SpawnPool& Loose(World& w) {
    return Pools::Get(w).Pool("LooseElements");
}

// A boulder from the pool, held in place so that only the rule under test moves it.
SceneObject* SpawnBoulder(World& w, Vector3 at) {
    SceneObject* b = Loose(w).Spawn("Boulder_03", at).Get();
    b->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    return b;
}

TEST_F(LevelTest, BouldersReturnFarFromThePlayerOrInACleanerUnlessPlacedByHand) {
    // Each row changes one reason at a time. 30 and 32 lie on either side of the limit, 40 would
    // return without the flag, and 5 is so near that only the cleaner can explain the return.
    struct Case {
        const char* what;
        bool persistent;
        float distance;
        bool cleaner;
        bool returns;
    } cases[] = {
        {"near the player", false, 30.0f, false, false},
        {"beyond 31.6", false, 32.0f, false, true},
        {"placed by hand, far", true, 40.0f, false, false},
        {"in a cleaner zone", false, 5.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* b = SpawnBoulder(*world, {c.distance, 0, 0});
        b->GetComponent<Boulder>()->persistent = c.persistent;
        if (c.persistent) {
            // A persistent boulder starts its life that way: as placed in a scene.
            b->SetActive(false);
            // The spawn enabled the boulder before the flag was set, so it is enabled a second
            // time to start out persistent.
            b->SetActive(true);
        }
        SceneObject* zone = nullptr;
        if (c.cleaner) {
            zone = world->Instantiate("Cleaner", {c.distance, 0, 0});
            zone->transform.SetLocalScale({3, 3, 1});
        }
        // 66 frames: a return is expected within about a second, not at once.
        Seconds(1.1f);
        EXPECT_EQ(!Loose(*world).IsSpawned(b), c.returns);
        EXPECT_EQ(b->GetComponent<Boulder>()->despawned, c.returns);
        Loose(*world).Despawn(b);
        // The pool may hand out the same object again, and it would then be enabled with the flag
        // still set before the next case can write it.
        b->GetComponent<Boulder>()->persistent = false;
        if (zone) world->Destroy(zone);
        Frames(1);
    }
}

TEST_F(LevelTest, APersistentBoulderIsBackAtItsPlaceEachTimeItIsEnabled) {
    SceneObject* b = world->Instantiate("Boulder_01", {2, 3, 0}, Quaternion::identity(), nullptr, false);
    // Set before the first enabling, so that the boulder is persistent from the start and (2, 3)
    // counts as its place.
    b->GetComponent<Boulder>()->persistent = true;
    b->SetActive(true);
    b->GetComponent<Rigidbody2D>()->SetPosition({7, -4});
    Frames(2);
    b->SetActive(false);
    b->SetActive(true);
    Frames(1);
    // Nothing pushes it sideways, so x is held tightly. Gravity was not switched off for this
    // boulder, so y gets a wider tolerance for the one frame since it was enabled.
    EXPECT_NEAR(b->transform.Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b->transform.Position().y, 3.0f, 0.01f) << "a frame's fall at most";
}

TEST_F(LevelTest, ABoulderTrailsBubblesOnlyWhileItMovesFast) {
    SceneObject* b = SpawnBoulder(*world, {3, 0, 0});
    auto* body = b->GetComponent<Rigidbody2D>();
    // Without drag the speed set below holds through the whole wait and does not sink past the
    // limit on its own.
    body->SetDrag(0.0f);
    ParticleSystem* trail = b->GetComponent<Boulder>()->bubbles.Get();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->emissionEnabled) << "quiet when it appears";
    // In this order the expected emission goes on, off, on, so each speed has to change the state
    // left by the one before. 0.3 and 0.8 lie on either side of the 0.5 limit.
    for (float speed : {2.0f, 0.3f, 0.8f}) {
        body->SetVelocity({0, -speed});
        Seconds(0.55f);
        EXPECT_EQ(trail->emissionEnabled, speed > 0.5f) << "at speed " << speed;
    }
}

TEST_F(LevelTest, AKnockOnAWallSoundsAtMostOnceASecond) {
    SceneObject* b = SpawnBoulder(*world, {3, 2, 0});
    auto* boulder = b->GetComponent<Boulder>();
    auto* body = b->GetComponent<Rigidbody2D>();
    MakeWall({3, 0, 0}, {4, 1});
    body->SetVelocity({0, -3});
    // The wall's top is at y = 0.5, 1.5 below the boulder's centre. At 3 m/s it could cover 1.8 in
    // this time, so the knock falls inside the wait.
    Seconds(0.6f);
    float unlock = boulder->sfxUnlockTime;
    EXPECT_GT(unlock, 0.0f) << "the hard knock played";
    // Bounced up and falling back within the second: no second sound.
    Place(*body, {3, 1.2f});
    body->SetVelocity({0, -3});
    // Ends at most about 0.8 s after the first run began, so a second knock here still falls in
    // the locked second. A sound would move the unlock time on; an unchanged value means silence.
    Seconds(0.2f);
    EXPECT_EQ(boulder->sfxUnlockTime, unlock);
}

// Holds no state of its own: the helpers act on the world of the base fixture and recognise a drop
// through the spawner's `lastBoulder`.
class BoulderSpawnerTest : public LevelTest {
protected:
    // A spawner area around the origin, with the player inside unless told otherwise.
    BoulderSpawner* MakeSpawner(int spawnPoints, bool playerInside = true) {
        SceneObject* o = MakeInactive("Fall", {0, 10, 0});
        o->layer = 11;
        auto* box = o->AddComponent<BoxCollider2D>();
        // Centred on the spawner at (0, 10), the zone spans x from -4 to 4 and y from -2 to 22.
        // The player at (0, 2) is inside, at (30, 2) far outside.
        box->SetSize({8, 24});
        box->SetIsTrigger(true);
        auto* s = o->AddComponent<BoulderSpawner>();
        for (int i = 0; i < spawnPoints; ++i)
            s->spawnPoints.emplace_back(MakeObject("Drop", {-2.0f + 4.0f * static_cast<float>(i), 20, 0}));
        // The player is placed before the spawner is enabled, and the two frames after that let
        // the zone notice who is in it.
        MovePlayer(playerInside ? Vector3{0, 2, 0} : Vector3{30, 2, 0});
        o->SetActive(true);
        Frames(2);
        return s;
    }
    // Returns every boulder dropped so far, so that the next drop is never held back by the last one.
    void ClearBoulders() { Loose(*world).DespawnAll(); }
    // Steps until the spawner drops a boulder other than `previous` (at most `seconds`); null when none.
    SceneObject* WaitForDrop(BoulderSpawner& s, float seconds, SceneObject* previous = nullptr) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Frames(1);
            // A boulder that went back to its pool may still be the spawner's last one, hence the
            // test for being active. Without `previous`, a boulder still lying about from an
            // earlier drop is returned after one frame, so clear the pool first or pass it in.
            if (SceneObject* last = s.lastBoulder.Get();
                last && last != previous && last->activeInHierarchy())
                return last;
        }
        return nullptr;
    }
};

TEST_F(BoulderSpawnerTest, PausesShortenWithDifficulty) {
    // The factor falls in a straight line from 2.5 at difficulty 0 to 1.0 at 105 and is held at
    // both ends: 35 is a third of the way, so 2.5 - 0.5 = 2.0.
    struct Case {
        int difficulty;
        float factor;
    } cases[] = {{-5, 2.5f}, {0, 2.5f}, {35, 2.0f}, {70, 1.5f}, {105, 1.0f}, {300, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BoulderSpawner::IntervalFactor(c.difficulty), c.factor)
            << "difficulty " << c.difficulty;
}

TEST_F(BoulderSpawnerTest, AnInvertedRangeBecomesTheMinimumAndATenthMore) {
    SceneObject* o = MakeInactive("Fall");
    auto* s = o->AddComponent<BoulderSpawner>();
    s->minInterval = 0.5f;
    s->maxInterval = 0.3f;
    // The range is put right when the spawner is enabled: 0.3 lies below the minimum of 0.5, so
    // the maximum becomes 0.5 + 0.1 = 0.6.
    o->SetActive(true);
    EXPECT_FLOAT_EQ(s->minInterval, 0.5f);
    EXPECT_FLOAT_EQ(s->maxInterval, 0.6f);
}

TEST_F(BoulderSpawnerTest, DropsAtItsOwnPlaceWithOneDropPointAndAtTheDropPointsWithMore) {
    // The drop points stand at y = 20 and the spawner at 10, so the height alone tells which place
    // was used. With a single point the point itself is ignored.
    for (int points : {1, 2}) {
        SCOPED_TRACE(points);
        BoulderSpawner* s = MakeSpawner(points);
        SceneObject* last = WaitForDrop(*s, 1.0f);
        ASSERT_NE(last, nullptr);
        Vector3 at = last->transform.Position();
        if (points == 1)
            EXPECT_NEAR(at.y, 10.0f, 0.5f) << "the spawner's own height";
        else
            EXPECT_NEAR(at.y, 20.0f, 0.5f) << "a drop point's height";
        // Off before the pool is cleared, so that this spawner cannot drop another boulder into
        // the next pass.
        s->gameObject().SetActive(false);
        ClearBoulders();
    }
}

TEST_F(BoulderSpawnerTest, OneBoulderFallsAtATimeAndOnlyWhileThePlayerIsInside) {
    BoulderSpawner* s = MakeSpawner(1, false);
    Seconds(2.0f);
    EXPECT_EQ(CountSpawned("LooseElements", ""), 0) << "the player is outside";
    MovePlayer({0, 2, 0});
    SceneObject* first = WaitForDrop(*s, 1.0f);
    ASSERT_NE(first, nullptr);
    // Held just above the spawner (and off its drop point), the first boulder keeps the next one back.
    auto* body = first->GetComponent<Rigidbody2D>();
    // Kinematic, so that it stays where it is put and does not fall past the spawner on its own.
    body->SetBodyType(RigidbodyType2D::Kinematic);
    Place(*body, {2, 10.5f});
    // Three times as long as a drop is otherwise given, so a count of 1 means that the next one is
    // held back.
    Seconds(3.0f);
    EXPECT_EQ(CountSpawned("LooseElements", ""), 1);
    Place(*body, {2, 4});
    // `first` is still active, so it is passed in; otherwise it would be taken for the new drop.
    EXPECT_NE(WaitForDrop(*s, 1.0f, first), nullptr) << "the next once the last is below the spawner";
}

TEST_F(BoulderSpawnerTest, AnOccupiedDropPointDropsNothing) {
    // With one drop point the spawner drops at its own place, (0, 10), which is exactly where this
    // block sits.
    SceneObject* rock = MakeObject("Lodged", {0, 10, 0});
    rock->layer = 10;
    rock->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    MakeSpawner(1);
    Seconds(2.0f);
    EXPECT_EQ(CountSpawned("LooseElements", ""), 0);
}

TEST_F(BoulderSpawnerTest, StopsAfterItsLastBoulderUntilEnabledAgain) {
    BoulderSpawner* s = MakeSpawner(1);
    s->maxBoulders = 3;
    // Twice as many rounds as the limit allows. The first three can bring a boulder; the rest run
    // out their second, and the count must stay at 3.
    for (int i = 0; i < 6; ++i) {
        WaitForDrop(*s, 1.0f);
        ClearBoulders();
    }
    EXPECT_EQ(s->boulderCount, 3);
    EXPECT_FALSE(s->spawn);
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);
    MovePlayer({0, 2, 0});
    Seconds(1.0f);
    EXPECT_EQ(s->boulderCount, 1) << "counting again from the new enabling";
}

TEST_F(BoulderSpawnerTest, CrystalBouldersComeRarerAsTheirRarityRises) {
    // Bounds for the share of crystals among 1000 drops. If the true share at rarity 0 is a tenth,
    // its standard deviation is about 0.0095, so 0.07 to 0.13 leaves roughly three of them on each
    // side. At rarity 1 not a single one is allowed.
    struct Case {
        float rarity;
        double low, high;
    } cases[] = {{1.0f, 0.0, 0.0}, {0.0f, 0.07, 0.13}, {0.5f, 0.03, 0.08}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rarity);
        BoulderSpawner* s = MakeSpawner(1);
        s->spawnCrystalBoulders = true;
        s->crystalRarity = c.rarity;
        // With both ends equal the pause no longer varies, and at the smallest value one drop fits
        // into each 0.1 s step below. A pause already drawn still has to run out, which the wait
        // after this line covers.
        s->minInterval = s->maxInterval = BoulderSpawner::kMinInterval;
        ASSERT_NE(WaitForDrop(*s, 1.0f), nullptr) << "the first pause was drawn before the change";
        int crystals = 0;
        const int drops = 1000;
        for (int i = 0; i < drops; ++i) {
            ClearBoulders();
            Seconds(0.1f);
            ASSERT_TRUE(s->lastBoulder);
            // rfind from position 0 can match only at the start, so this tests whether the name
            // begins with the prefix.
            if (s->lastBoulder->name.rfind("CrystalBoulder_", 0) == 0) ++crystals;
        }
        double share = static_cast<double>(crystals) / drops;
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
        s->gameObject().SetActive(false);
        ClearBoulders();
    }
}

}  // namespace
