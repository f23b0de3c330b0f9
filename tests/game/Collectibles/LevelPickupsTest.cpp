/*
 * Plays the level's pickups against the physics, object pools and player that the PickupTest
 * fixture provides. A test places an element or spawns it from a pool, launches the player at it,
 * lets time pass and then compares energy, score, stars, achievement steps and pool counts with
 * values noted beforehand. Park takes the player away again so that it does not touch the next
 * element. Where the exact moment of a touch matters, the trigger method is called directly.
 * Random outcomes are seeded and checked against ranges or repeated until the wanted one occurs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "PickupFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/Collectibles/Chest.h"
#include "game/InGame/Collectibles/CollectibleKohatora.h"
#include "game/InGame/Collectibles/CollectibleLight.h"
#include "game/InGame/Collectibles/CrystalSpark.h"
#include "game/InGame/Collectibles/Plantern.h"
#include "game/InGame/Collectibles/PopStar.h"
#include "game/InGame/Collectibles/SparkSpawner.h"
#include "game/InGame/Collectibles/Star.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/Tutorial/TutorialManager.h"

using namespace engine;
using pickups::PickupTest;

namespace {

// --- light ---

TEST_F(PickupTest, ALightGivesTenEnergyAndAPointOnceHoweverManyContactsItGets) {
    // A second collider on the player, where the first is: both touch the light in the same step.
    SceneObject* second = world->CreateObject("Second Touch", &player->transform);
    // With this tag the second collider counts as a player contact too, so a light that rewarded
    // each contact would give 20 energy.
    second->tag = "Player";
    second->AddComponent<CircleCollider2D>()->SetRadius(0.33f);
    for (bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "pooled" : "placed in a chunk");
        SceneObject* light =
            pooled ? SpawnLoose("CollectibleLight", {0, 0}) : Place("CollectibleLight", {0, 0});
        ASSERT_NE(light, nullptr);
        // Both ways of ending are covered: the placed light is marked persistent, while the pooled
        // one has to be back in its pool after the touch.
        light->GetComponent<CollectibleLight>()->persistent = !pooled;
        jelly->curEnergy = 50.0f;
        int score = hub->curScore;
        // Counts are compared with this earlier number because the pool is shared with other
        // effects.
        size_t effects = Pool("Effects").SpawnedCount();
        // At 4 units per second the player covers the 1.5 units in under 0.4 s, so the touch falls
        // within the half second that follows.
        Launch({0.0f, 1.5f}, {0.0f, -4.0f});
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(jelly->curEnergy, 60.0f);
        EXPECT_EQ(hub->curScore, score + 1);
        EXPECT_FALSE(light->activeSelf());
        EXPECT_EQ(Pool("LooseElements").IsSpawned(light), false);
        EXPECT_EQ(Pool("Effects").SpawnedCount(), effects + 1) << "its gulp of light";
        Seconds(2.0f);
        EXPECT_EQ(Pool("Effects").SpawnedCount(), effects);
        // The next light appears at the same spot, so the player has to be gone before it does.
        Park();
        Frames(1);
    }
}

// --- chests ---

class ChestTest : public PickupTest {
protected:
    // Drops the player onto a new chest at the origin; the chest opens at the touch.
    Chest* OpenChest(int difficulty) {
        // The difficulty is set before the chest is placed, so it holds whenever the chest draws
        // its reward. The fall of 1.2 units at speed 3 takes at most 0.4 s. The chest stays in the
        // world, and a caller that opens several has to destroy them.
        hub->Difficulty = difficulty;
        SceneObject* o = Place("Chest", {0, 0});
        Chest* chest = o->GetComponent<Chest>();
        Launch({0.0f, 1.2f}, {0.0f, -3.0f});
        Seconds(0.5f);
        Park();
        return chest;
    }
};

TEST_F(ChestTest, TheTouchThrowsTheLidOpenOnceAndLetsTheLidColliderRiseAway) {
    Random::InitState(3);
    int chestsBefore = AchievementSteps(AchievementsIds::treasureHunter());
    Chest* chest = OpenChest(0);
    EXPECT_TRUE(chest->triggered);
    EXPECT_FALSE(chest->idleBubbles->isEmitting());
    Seconds(0.7f);
    // Brings the angle into the range from 0 to 360, whichever form the engine reports: both -110
    // and 250 come out as 250.
    float lid = std::fmod(chest->top->transform.LocalEulerAngles().z + 360.0f, 360.0f);
    EXPECT_NEAR(lid, 250.0f, 0.5f) << "turned 110 degrees back";
    EXPECT_FALSE(chest->topColliderGO->activeSelf());
    EXPECT_EQ(AchievementSteps(AchievementsIds::treasureHunter()), chestsBefore + 1);
    size_t stars = chest->spawnedCollectibles.size();
    // The same drop as before, now on the open chest. Neither the stars nor the achievement may
    // change.
    Launch({0.0f, 1.2f}, {0.0f, -3.0f});
    Seconds(0.5f);
    EXPECT_EQ(chest->spawnedCollectibles.size(), stars) << "an open chest gives nothing more";
    EXPECT_EQ(AchievementSteps(AchievementsIds::treasureHunter()), chestsBefore + 1);

    // Enabled again (its chunk comes back), it is closed and waiting.
    chest->gameObject().SetActive(false);
    // Switching the object off and on puts back all that the opening changed: the trigger flag,
    // the lid collider with its starting height, and the bubbles.
    chest->gameObject().SetActive(true);
    EXPECT_FALSE(chest->triggered);
    EXPECT_TRUE(chest->topColliderGO->activeSelf());
    EXPECT_NEAR(chest->topColliderGO->transform.LocalPosition().y, chest->topColStartLocPos.y, 1e-5f);
    EXPECT_TRUE(chest->idleBubbles->isEmitting());
}

TEST_F(ChestTest, TheLotteryPaysMoreOftenDeeperIntoARunAndNeverAfterTheGameOver) {
    Random::InitState(21);
    // The limits leave room for chance. At difficulty 0 they allow about 0.57 to 0.83 stars a
    // chest, at 10 about 0.67 to 0.92. Difficulty 40 has the same limits as 10, so the payout is
    // not expected to go on rising.
    struct {
        int difficulty;
        bool gameOver;
        int minStars, maxStars;  // of 60 chests
    } cases[] = {{0, false, 34, 50}, {10, false, 40, 55}, {40, false, 40, 55}, {0, true, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "difficulty " << c.difficulty << (c.gameOver ? ", game over" : ""));
        hub->gameOver = c.gameOver;
        int stars = 0;
        for (int i = 0; i < 60; ++i) {
            Chest* chest = OpenChest(c.difficulty);
            ASSERT_TRUE(chest->triggered);
            stars += static_cast<int>(chest->spawnedCollectibles.size());
            // Each chest stands at the origin, so it is removed before the next one is placed
            // there. Its stars are counted first because they go with it.
            world->Destroy(&chest->gameObject());
        }
        EXPECT_GE(stars, c.minStars);
        EXPECT_LE(stars, c.maxStars);
        Frames(1);  // the last chest goes at the end of the frame
        EXPECT_EQ(Pool("LooseElements").SpawnedCount(), 0u) << "a chest takes its stars along when it goes";
    }
    hub->gameOver = false;
}

TEST_F(ChestTest, AChestGoingAwayTakesBackOnlyTheStarsItStillOwns) {
    // Keep drawing until a chest pays, then the star is taken and the pool hands the same instance to a
    // second chest.
    Random::InitState(4);
    Chest* first = nullptr;
    for (int i = 0; i < 20 && !first; ++i) {
        Chest* chest = OpenChest(10);
        if (!chest->spawnedCollectibles.empty())
            first = chest;
        else
            world->Destroy(&chest->gameObject());
    }
    ASSERT_NE(first, nullptr);
    SceneObject* star = first->spawnedCollectibles[0].Get();
    Seconds(0.6f);
    // The first chest is moved aside but kept alive, so that it still lists the star while the
    // second chest is opened at the origin.
    first->gameObject().transform.SetPosition({20.0f, 0.0f, 0.0f});
    star->GetComponent<PopStar>()->OnTriggerEnter2D(*player->GetComponent<Collider2D>());
    ASSERT_FALSE(Pool("LooseElements").IsSpawned(star));

    Chest* second = nullptr;
    for (int i = 0; i < 20 && !second; ++i) {
        Chest* chest = OpenChest(10);
        if (!chest->spawnedCollectibles.empty())
            second = chest;
        else
            world->Destroy(&chest->gameObject());
    }
    ASSERT_NE(second, nullptr);
    // The rest of the test rests on this. With a different instance, the first chest could not be
    // caught taking back a star that now belongs to another.
    ASSERT_EQ(second->spawnedCollectibles[0].Get(), star) << "the pool reuses the taken star";

    first->gameObject().SetActive(false);
    EXPECT_TRUE(Pool("LooseElements").IsSpawned(star)) << "it belongs to the second chest now";
    second->gameObject().SetActive(false);
    EXPECT_FALSE(Pool("LooseElements").IsSpawned(star));
}

// --- planterns ---

class PlanternTest : public PickupTest {
protected:
    // The component sits on a child of the placed object, so callers must not take its transform
    // for the root's.
    Plantern* Grow(Vector2 at) {
        SceneObject* o = Place("Plantern", at);
        return o->GetComponentInChildren<Plantern>();
    }
    // A burst changes three things together, and all of them must hold: marked as used, bulb
    // hidden, core shown.
    bool Burst(const Plantern& p) const { return p.used && !p.bulb->activeSelf() && p.core->activeSelf(); }
};

TEST_F(PlanternTest, ABulbBurstsWhenStruckHarderThanItsActivationForce) {
    // The cases fit a force that adds the sideways and downward speeds, with more than 2 needed.
    // (1, -1) gives 2 and does not burst, while (1.05, -1.05) gives 2.1 and does. By length that
    // last one is only about 1.48, less than the 2 of the first case, so measuring the plain speed
    // would fail here.
    struct {
        Vector2 velocity;
        bool bursts;
    } cases[] = {{{0.0f, -2.0f}, false},
                 {{0.0f, -2.1f}, true},
                 {{1.0f, -1.0f}, false},
                 {{1.05f, -1.05f}, true},
                 {{-0.5f, -3.0f}, true}};
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.velocity.x << ", " << c.velocity.y);
        Plantern* p = Grow({static_cast<float>(x), 0.0f});
        Vector3 bulb = p->transform().Position();
        jelly->curEnergy = 50.0f;
        int score = hub->curScore;
        size_t effects = Pool("Effects").SpawnedCount();
        // Aimed so that the player meets the bulb after 0.25 s.
        Vector2 start{bulb.x - c.velocity.x * 0.25f, bulb.y - c.velocity.y * 0.25f};
        Launch(start, c.velocity);
        Seconds(0.5f);
        Park();
        EXPECT_EQ(Burst(*p), c.bursts);
        // A burst pays 20 energy and one point, and starts two effects. A touch that is too weak
        // changes none of them.
        EXPECT_FLOAT_EQ(jelly->curEnergy, c.bursts ? 70.0f : 50.0f);
        EXPECT_EQ(hub->curScore, score + (c.bursts ? 1 : 0));
        EXPECT_EQ(Pool("Effects").SpawnedCount(), effects + (c.bursts ? 2 : 0))
            << "its burst and broken bulb";
        // Earlier planterns stay in the world, so each new one grows 6 units further along, out of
        // reach of the last.
        x += 6;
    }
}

TEST_F(PlanternTest, TouchingOneDiscoversItsLifeformOnceButAShockwaveBurstDoesNot) {
    int botanist = AchievementSteps(AchievementsIds::botanist());
    Plantern* blown = Grow({0, 0});
    jelly->curEnergy = 50.0f;
    blown->gameObject().SendMessage("BlowUp");
    // The second message arrives before any frame has passed, so the bulb must already be marked
    // as used by the first one.
    blown->gameObject().SendMessage("BlowUp");
    Frames(2);
    EXPECT_TRUE(Burst(*blown));
    EXPECT_FLOAT_EQ(jelly->curEnergy, 70.0f);
    EXPECT_EQ(AchievementSteps(AchievementsIds::botanist()), botanist + 1) << "one burst, one step";
    EXPECT_FALSE(exploration->IsLifeformDiscovered("Ramapingore"));
    EXPECT_EQ(Wallet::Stars(), 0);

    // A gentle touch bursts nothing but finds the lifeform, and pays its doubled reward once.
    Plantern* touched = Grow({6, 0});
    // Speed 1 is below what a bulb needs to burst, so the lifeform can only have been found
    // through the touch itself.
    Launch({6.0f, 1.0f}, {0.0f, -1.0f});
    Seconds(1.0f);
    Park();
    EXPECT_FALSE(Burst(*touched));
    EXPECT_TRUE(exploration->IsLifeformDiscovered("Ramapingore"));
    EXPECT_EQ(Wallet::Stars(), 6);
    Plantern* another = Grow({12, 0});
    // This touch is hard enough to burst the bulb, but the lifeform is already known and the six
    // stars must not grow.
    Launch({12.0f, 1.0f}, {0.0f, -3.0f});
    Seconds(1.0f);
    EXPECT_TRUE(Burst(*another));
    EXPECT_EQ(Wallet::Stars(), 6);
}

TEST_F(PlanternTest, BurstsInTheIntroTutorialCountNoAchievementStep) {
    tutorial->MustPlayIntroTutorial = true;
    int botanist = AchievementSteps(AchievementsIds::botanist());
    jelly->curEnergy = 50.0f;
    // Only the achievement step is held back in the tutorial. The energy is still paid.
    Grow({0, 0})->BlowUp();
    Frames(2);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 70.0f);
    EXPECT_EQ(AchievementSteps(AchievementsIds::botanist()), botanist);
}

// --- crystal sparks ---

TEST_F(PickupTest, ASparkDriftsTowardsThePlayerFadingAndGoesOutAtATouchOrOnceFaded) {
    Launch({0.0f, 0.0f}, {0.0f, 0.0f});
    SceneObject* spark = Pool("Effects").Spawn("Spark", {4.0f, 0.0f, 0.0f}).Get();
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(hub->activeFauna.size(), 1u) << "carried by the floating origin with the creatures";
    Seconds(1.0f);
    Vector3 at = spark->transform.Position();
    EXPECT_NEAR(at.x, 4.0f - 0.75f, 0.02f) << "at most its speed per second";
    EXPECT_FLOAT_EQ(at.z, 0.5f);
    // The scale shrinks by the same factor in each of the 60 frames: 0.9875 to the power of 60 is
    // about 0.47.
    EXPECT_NEAR(spark->transform.LocalScale().x, std::pow(1.0f - 0.75f / 60.0f, 60.0f), 0.01f);
    // At that rate the scale falls below 0.1 after about 184 frames, a little over 3 s, and 3.5 s
    // have passed by now. The spark has then covered at most about 2.3 of its 4 units, so it goes
    // out by fading and not by a touch.
    Seconds(2.5f);
    EXPECT_FALSE(Pool("Effects").IsSpawned(spark)) << "faded below a tenth";
    EXPECT_TRUE(hub->activeFauna.empty());

    // Half a second fades a spark only to about 0.69, so here the touch is the only way for it to
    // go out.
    SceneObject* near = Pool("Effects").Spawn("Spark", {0.4f, 0.0f, 0.0f}).Get();
    Seconds(0.5f);
    EXPECT_FALSE(Pool("Effects").IsSpawned(near)) << "went out at the touch";
}

TEST_F(PickupTest, ASparkSpawnerShedsSparksOnlyWhileSomethingIsInside) {
    // With an interval of 0 the upper limit of 31 still means about one spark per 0.1 s and not
    // one per frame. A fixed 0.5 s gives 6, or 7 with one at the very start. In the last case the
    // minimum exceeds the maximum, and 2 or 3 sparks mean that the spacing stays at 1 s or more.
    struct {
        float minInterval, maxInterval;
        int points;
        int minSparks, maxSparks;  // in 3 s
    } cases[] = {{0.0f, 0.0f, 0, 14, 31}, {0.5f, 0.5f, 1, 6, 7}, {1.0f, 0.2f, 3, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.minInterval << " to " << c.maxInterval << ", " << c.points << " points");
        SceneObject* o = world->CreateObject("Spawner");
        o->transform.SetPosition({30.0f, 30.0f, 0.0f});
        // Kept inactive until its intervals and points are filled in, so that it wakes with all of
        // them.
        o->SetActive(false);
        auto* spawner = o->AddComponent<SparkSpawner>();
        spawner->minInterval = c.minInterval;
        spawner->maxInterval = c.maxInterval;
        std::set<std::pair<int, int>> places;
        for (int i = 0; i < c.points; ++i) {
            SceneObject* p = world->CreateObject("Point", &o->transform);
            p->transform.SetLocalPosition({static_cast<float>(i + 1), 0.0f, 0.0f});
            spawner->spawnPoints.emplace_back(p);
        }
        o->SetActive(true);
        Seconds(1.0f);
        EXPECT_EQ(Pool("Effects").SpawnedCount(), 0u) << "nobody inside";
        // Set by hand in place of something entering, which keeps the count independent of
        // contacts.
        spawner->spawn = true;
        int sparks = 0;
        for (int f = 0; f < 180; ++f) {
            size_t before = Pool("Effects").SpawnedCount();
            Frames(1);
            for (SceneObject* s : Pool("Effects").Spawned()) {
                Vector3 at = s->transform.Position();
                // Rounded to whole units from the spawner. A spark drifts only about 0.01 in its
                // first frame, so the points at 1, 2 and 3 stay distinct.
                places.insert({static_cast<int>(std::lround(at.x - 30.0f)), 0});
            }
            // The pool is emptied after each frame, so any spark found now is new. Several in one
            // frame would count once.
            if (Pool("Effects").SpawnedCount() > before) ++sparks;
            // Sparks drift away towards the player; clear them so that each new one is seen.
            for (SceneObject* s : Pool("Effects").Spawned()) Pool("Effects").Despawn(s);
        }
        EXPECT_GE(sparks, c.minSparks);
        EXPECT_LE(sparks, c.maxSparks);
        if (c.points > 1)
            EXPECT_GT(places.size(), 1u) << "spread over its points";
        else
            EXPECT_EQ(places, (std::set<std::pair<int, int>>{{0, 0}}))
                << "a lone point stands for the spawner";
        // The object goes at the end of a frame, so one more frame runs before the next case
        // places its own spawner.
        world->Destroy(o);
        Frames(1);
    }
}

TEST_F(PickupTest, ALightCrystalShedsSparksFromItsTipsWhileThePlayerIsNear) {
    SceneObject* crystal = Place("LightCrystal", {0, 0});
    ASSERT_NE(crystal, nullptr);
    auto* spawner = crystal->GetComponentInChildren<SparkSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->totalSps, 4);
    Seconds(2.0f);
    EXPECT_EQ(Pool("Effects").SpawnedCount(), 0u);
    // The player is set down at rest beside the crystal, near enough to switch the spawner on
    // without moving.
    Launch({2.5f, 0.5f}, {0.0f, 0.0f});
    Seconds(2.0f);
    EXPECT_TRUE(spawner->spawn);
    EXPECT_GE(Pool("Effects").SpawnedCount(), 2u);
    for (SceneObject* s : Pool("Effects").Spawned()) {
        // The pool also serves other effects, and only sparks are held to the height limit.
        if (s->GetComponent<CrystalSpark>()) {
            EXPECT_LT(s->transform.Position().y, 1.5f) << "near the crystal";
        }
    }
    Park();
    Frames(2);
    EXPECT_FALSE(spawner->spawn);
}

}  // namespace

namespace {

// --- Kohatora spots ---

TEST_F(PickupTest, AKohatoraSpotOffersAPieceWhileAnyRemainThenAStar) {
    SceneObject* spot = Place("KohatoraSpot", {0, 5});
    Frames(2);
    // The argument includes inactive children. The spot holds both a piece and a star and shows
    // one of them, so the hidden one could not be found otherwise.
    auto* piece = spot->GetComponentInChildren<CollectibleKohatora>(true);
    auto* star = spot->GetComponentInChildren<Star>(true);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(piece->gameObject().activeInHierarchy());
    EXPECT_FALSE(star->gameObject().activeInHierarchy());
    ASSERT_TRUE(piece->spawnedKohatora) << "a piece of one of the remaining lifeforms is shown";

    piece->OnTriggerEnter2D(*player->GetComponent<Collider2D>());
    EXPECT_EQ(exploration->DiscoveredV2KohatoraTypes.size(), 1u);
    EXPECT_FALSE(piece->spawnedKohatora);

    // Every set complete: a spot in the next chunk rewards the detour with a star instead.
    for (const std::string lifeform : {"Anahera", "Honumara", "Matakohatu"})
        while (std::count(exploration->RemainingLegacyKohatoraTypesToFind.begin(),
                          exploration->RemainingLegacyKohatoraTypesToFind.end(), lifeform))
            exploration->DiscoverKohatora(lifeform);
    // The list holds a lifeform's name once for each piece still to be found, and the loops above
    // discover pieces until no copy of the three names is left. This check confirms that there is
    // no fourth lifeform in it.
    ASSERT_TRUE(exploration->RemainingLegacyKohatoraTypesToFind.empty());
    // A new spot is used for this case, and the first one is left as it was after its piece was
    // taken.
    SceneObject* later = Place("KohatoraSpot", {6, 5});
    Frames(2);
    EXPECT_FALSE(later->GetComponentInChildren<CollectibleKohatora>(true)->gameObject().activeInHierarchy());
    Star* consolation = later->GetComponentInChildren<Star>(true);
    EXPECT_TRUE(consolation->gameObject().activeInHierarchy());
    EXPECT_TRUE(consolation->star->activeSelf()) << "it always shows";
}

}  // namespace
