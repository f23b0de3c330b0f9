/*
 * Checks how stars are shown, paid and removed: level and tutorial stars placed directly, and
 * reward stars spawned from a pool. Except in the last test the player stays parked, and a touch
 * is made by calling OnTriggerEnter2D with its collider, so its moment is exact. Results are read
 * from the wallet, the hub's counter and list, and the achievement steps, with balances topping
 * out at 999.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PickupFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/SpawnPool.h"
#include "game/InGame/Collectibles/PopStar.h"
#include "game/InGame/Collectibles/Star.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Data/Wallet.h"

using namespace engine;
using pickups::PickupTest;

namespace {

class StarTest : public PickupTest {
protected:
    Collider2D& Touch() const { return *player->GetComponent<Collider2D>(); }
    int CollectedStarSteps() {
        Frames(2);  // the service answers on the next frames
        return AchievementSteps(AchievementsIds::fullOfStars());
    }
};

// A level star adds two, but only what fits: from 998 it adds one, and starsCollected grows by
// that one. A tutorial star adds one to an empty wallet and nothing at 3, though it is still
// taken. At 999 neither kind is taken, so it stays visible and touchable.
TEST_F(StarTest, ALevelStarPaysDoubleUpToAFullWalletAndATutorialStarOnlyAFirstOne) {
    struct {
        bool tutorial;
        int balance;
        int after;
        int counted;  // the run's collected stars
        bool taken;
    } cases[] = {{false, 0, 2, 2, true},      {false, 997, 999, 2, true}, {false, 998, 999, 1, true},
                 {false, 999, 999, 0, false}, {true, 0, 1, 0, true},      {true, 3, 3, 0, true},
                 {true, 999, 999, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tutorial ? "tutorial star at " : "star at ") << c.balance);
        SetStars(c.balance);
        hub->starsCollected = 0;
        SceneObject* o = Place("Star", {3, 3});
        auto* star = o->GetComponent<Star>();
        star->tutorialStar = c.tutorial;
        star->Reset();  // shown whatever its draw was
        // Read before the touch because steps carry over from earlier cases; only the difference
        // counts.
        int stepsBefore = CollectedStarSteps();
        star->OnTriggerEnter2D(Touch());
        star->OnTriggerEnter2D(Touch());  // a second touch in the same moment changes nothing
        EXPECT_EQ(Wallet::Stars(), c.after);
        EXPECT_EQ(hub->starsCollected, c.counted);
        EXPECT_EQ(star->triggered, c.taken);
        EXPECT_EQ(star->star->activeSelf(), !c.taken) << "the star stays in sight until taken";
        EXPECT_EQ(star->thisCollider2D->enabled(), !c.taken);
        EXPECT_EQ(CollectedStarSteps() - stepsBefore, c.taken && !c.tutorial ? 1 : 0);
        world->Destroy(o);
    }
}

// The counts are ranges around the expected share of 200 draws, and the fixed seed keeps runs
// repeatable. With rarity 0.6 at difficulty 25, the 0.55 is the bar a draw has to pass, so the
// star shows about 45% of the time: 90 of 200, the middle of 70 to 110.
TEST_F(StarTest, WhetherALevelStarShowsIsDrawnByRarityDifficultyAndBalance) {
    Random::InitState(5);
    struct {
        float rarity;
        bool checkDifficulty;
        int difficulty;
        int balance;
        bool tutorial;
        int minShown, maxShown;  // of 200 enables
    } cases[] = {
        {0.1f, false, 0, 0, false, 200, 200},    // a common star always shows
        {0.1f, true, 0, 0, false, 160, 196},     // early in a run it shows nine times in ten
        {0.1f, true, 50, 0, false, 200, 200},    // and always from difficulty 50
        {0.6f, false, 0, 0, false, 80, 120},     // half the time
        {0.6f, true, 25, 0, false, 70, 110},     // 0.55 at difficulty 25
        {1.2f, false, 0, 0, false, 0, 0},        // never
        {0.1f, false, 0, 949, false, 200, 200},  // still shown just below the cut-off
        {0.1f, false, 0, 950, false, 0, 0},      // no new star near a full wallet
        {1.2f, false, 0, 950, true, 200, 200},   // a tutorial star shows anyway
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rarity " << c.rarity << " difficulty " << c.difficulty
                     << (c.checkDifficulty ? " (checked)" : "") << " balance " << c.balance);
        SetStars(c.balance);
        hub->Difficulty = c.difficulty;
        SceneObject* o = Place("Star", {3, 3});
        auto* star = o->GetComponent<Star>();
        star->rarity = c.rarity;
        star->checkDifficulty = c.checkDifficulty;
        star->tutorialStar = c.tutorial;
        int shown = 0;
        for (int i = 0; i < 200; ++i) {
            // Switching off and on makes the star draw again with this case's settings; the enable
            // inside Place came before they were set and isn't counted.
            o->SetActive(false);
            o->SetActive(true);
            bool visible = star->star->activeSelf();
            EXPECT_EQ(star->thisCollider2D->enabled(), visible) << "only a visible star can be touched";
            shown += visible ? 1 : 0;
        }
        EXPECT_GE(shown, c.minShown);
        EXPECT_LE(shown, c.maxShown);
        world->Destroy(o);
    }
}

// At 995 a reward of 9 adds the 4 that fit. At 999 nothing fits, yet unlike a level star this one
// is still taken, goes back to its pool and counts one achievement step.
TEST_F(StarTest, AChestsRewardStarPaysItsOwnAmountCutToWhatFits) {
    struct {
        int balance;
        int reward;
        int after;
    } cases[] = {{0, 3, 3}, {10, 9, 19}, {995, 9, 999}, {990, 9, 999}, {999, 5, 999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reward << " at " << c.balance);
        SetStars(c.balance);
        hub->starsCollected = 0;
        SceneObject* o = SpawnLoose("PopStar", {3, 3});
        auto* pop = o->GetComponent<PopStar>();
        pop->randomReward = c.reward;
        // Waits out the time after spawning in which a reward star cannot be taken; the tests
        // below show that 0.3 s is still too early.
        Seconds(0.6f);
        int stepsBefore = CollectedStarSteps();
        pop->OnTriggerEnter2D(Touch());
        pop->OnTriggerEnter2D(Touch());
        EXPECT_EQ(Wallet::Stars(), c.after);
        EXPECT_EQ(hub->starsCollected, 0) << "not doubled, and not counted with the picked-up stars";
        EXPECT_FALSE(Pool("LooseElements").IsSpawned(o));
        EXPECT_EQ(CollectedStarSteps() - stepsBefore, 1);
    }
}

TEST_F(StarTest, ARewardStarPopsOutGrownToItsRewardAndCanBeTakenOnlyOnceClear) {
    Random::InitState(9);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        SetStars(0);
        // Turned a quarter to the left: it rises along its own up, towards -x.
        SceneObject* o = SpawnLoose("PopStar", {0, 0}, 90.0f);
        auto* pop = o->GetComponent<PopStar>();
        EXPECT_GE(pop->randomReward, 3);
        EXPECT_LE(pop->randomReward, 9);
        // The scale runs from 0.8 for a reward of 3 to 1.4 for 9.
        EXPECT_FLOAT_EQ(o->transform.LocalScale().x, 0.5f + pop->randomReward / 10.0f);
        EXPECT_EQ(hub->activeElements.size(), 1u);
        Seconds(0.3f);
        pop->OnTriggerEnter2D(Touch());
        EXPECT_EQ(Wallet::Stars(), 0) << "too soon after popping out";
        Seconds(2.0f);
        // With its up turned towards -x, the whole rise of 1.2 to 1.5 units shows in x while y
        // stays at 0.
        Vector3 at = o->transform.Position();
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
        EXPECT_LE(at.x, -1.2f + 1e-3f);
        EXPECT_GE(at.x, -1.5f - 1e-3f);
        pop->OnTriggerEnter2D(Touch());
        EXPECT_EQ(Wallet::Stars(), pop->randomReward);
        EXPECT_TRUE(hub->activeElements.empty()) << "it leaves the hub's list with its pool";
    }
}

TEST_F(StarTest, ARewardStarRisingIntoThePlayerIsTakenOnceItMayBe) {
    // Hovering just above the chest: the star reaches the jellyfish before it may be taken, and stays.
    Launch({0.0f, 1.3f}, {0.0f, 0.0f});
    SceneObject* o = SpawnLoose("PopStar", {0, 0});
    auto* pop = o->GetComponent<PopStar>();
    // Nothing calls the trigger by hand here. Contact begins while the star is still too new, so
    // the pickup has to notice a touch that is already going on rather than wait for a second
    // entry. The wallet started at 0 in SetUp, so it ends at exactly the reward.
    Seconds(0.3f);
    EXPECT_TRUE(Pool("LooseElements").IsSpawned(o)) << "too soon";
    Seconds(0.4f);
    EXPECT_FALSE(Pool("LooseElements").IsSpawned(o)) << "taken while still touching";
    EXPECT_EQ(Wallet::Stars(), pop->randomReward);
}

}  // namespace
