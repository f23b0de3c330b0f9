/*
 * Checks what ends a bubble's life (a wall, the player, distance), how it rights itself, and how
 * vents pace and count the bubbles they release. The bubble tests spawn straight from the
 * "LooseElements" pool; the vent tests let a spawner do it and read its counter. A burst marks the
 * bubble as despawned at once, but the object returns to the pool only about a second later, so
 * the two are checked separately.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/Bubble.h"
#include "game/InGame/Misc/BubbleSpawner.h"
#include "game/InGame/Player/Jelly.h"

using namespace engine;

namespace {

SpawnPool& Loose(World& w) {
    return Pools::Get(w).Pool("LooseElements");
}

class BubbleTest : public LevelTest {
protected:
    // A bubble from the pool; `tilt` degrees from straight up.
    SceneObject* SpawnBubble(Vector3 at, float tilt = 0.0f) {
        return Loose(*world).Spawn("Bubble_01", at, Quaternion::Euler({0, 0, tilt})).Get();
    }
};

TEST_F(BubbleTest, AWallBurstsItHarmlesslyThePlayerIsBurnedAndPushedAway) {
    MovePlayer({0, 0, 0});
    MakeWall({6, 1.5f, 0}, {3, 0.5f});
    // It rises from 0.8 towards the wall's underside at 1.25, far from the player, so its burst
    // cannot be the one that costs energy.
    SceneObject* onWall = SpawnBubble({6, 0.8f, 0});
    SceneObject* onPlayer = SpawnBubble({0, -0.9f, 0});
    Frames(20);
    EXPECT_TRUE(onWall->GetComponent<Bubble>()->despawned);
    EXPECT_TRUE(onPlayer->GetComponent<Bubble>()->despawned);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 75.0f) << "one burn of 25, none from the wall's bubble";
    EXPECT_GT(PlayerBody()->velocity().y, 0.0f) << "pushed away from the bubble below";
    // Both bursts show a pop, but the damage effect belongs to the player's burn alone.
    EXPECT_EQ(CountSpawned("Effects", "BubblePop"), 2);
    EXPECT_EQ(CountSpawned("Effects", "FX_SpikeDamage"), 1);
    EXPECT_FALSE(onPlayer->GetComponent<Bubble>()->mainBubble->activeSelf()) << "hidden at once";
    Seconds(1.1f);
    EXPECT_FALSE(Loose(*world).IsSpawned(onPlayer)) << "back in its pool a second later";
}

TEST_F(BubbleTest, ABurnThatTakesTheLastLightKillsWithTheCauseBubble) {
    // Less than one burn of 25, so a single bubble is enough to kill.
    jelly->curEnergy = 20.0f;
    MovePlayer({0, 0, 0});
    SpawnBubble({0, -0.9f, 0});
    Frames(20);
    EXPECT_TRUE(jelly->isDead);
    EXPECT_EQ(hub->causeOfDeath, DeathType::Bubble);
}

TEST_F(BubbleTest, ABubbleFarFromThePlayerBurstsWithinASecond) {
    MovePlayer({0, 0, 0});
    SceneObject* near = SpawnBubble({0, 15, 0});
    SceneObject* far = SpawnBubble({21, 0, 0});
    // 63 frames, a little over the second a far bubble is given. The limit lies between 15, which
    // must survive, and 21, which must not.
    Seconds(1.05f);
    EXPECT_TRUE(far->GetComponent<Bubble>()->despawned);
    EXPECT_FALSE(near->GetComponent<Bubble>()->despawned);
}

TEST_F(BubbleTest, ATiltedBubbleStraightensUpButNotOneTiltedUnderHalfADegree) {
    // About 7 from where the bubbles appear: too far to touch them and near enough that they do
    // not burst for distance.
    MovePlayer({30, 30, 0});
    struct Case {
        float tilt;
        bool straightens;
    } cases[] = {{0.4f, false}, {-0.4f, false}, {30.0f, true}, {-45.0f, true}};
    for (const Case& c : cases) {
        SceneObject* b = SpawnBubble({25, 25, 0}, c.tilt);
        Frames(30);
        // Euler angles may be read as 315 for a tilt of -45; DeltaAngle turns that back into a
        // signed angle that can be compared with the tilt.
        float now = Mathf::DeltaAngle(0.0f, b->transform.EulerAngles().z);
        // After half a second at least a fifth of the tilt must be gone: 30 has to fall below 24,
        // and -45 to within 36 of upright.
        if (c.straightens)
            EXPECT_LT(std::fabs(now), std::fabs(c.tilt) * 0.8f) << "tilt " << c.tilt;
        else
            EXPECT_NEAR(now, c.tilt, 1e-3f) << "tilt " << c.tilt;
        Loose(*world).Despawn(b);
    }
}

class BubbleSpawnerTest : public LevelTest {
protected:
    BubbleSpawner* MakeVent(Vector3 at) {
        SceneObject* o = MakeInactive("Vent", at);
        auto* s = o->AddComponent<BubbleSpawner>();
        // Equal ends leave no chance in the pause, and both are set before enabling.
        s->minInterval = 0.1f;
        s->maxInterval = 0.1f;
        o->SetActive(true);
        return s;
    }
};

TEST_F(BubbleSpawnerTest, PausesShortenWithDifficulty) {
    // The factor drops by 0.02 a point from 2.5 and stops at 1.0: 25 gives 2.0, and anything from
    // 75 on gives 1.0.
    struct Case {
        int difficulty;
        float factor;
    } cases[] = {{-1, 2.5f}, {0, 2.5f}, {25, 2.0f}, {50, 1.5f}, {75, 1.0f}, {200, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BubbleSpawner::IntervalFactor(c.difficulty), c.factor)
            << "difficulty " << c.difficulty;
}

TEST_F(BubbleSpawnerTest, StopsAfterEightBubblesAndCountsAgainOnlyWhenEnabledAgain) {
    MovePlayer({0, 30, 0});
    BubbleSpawner* s = MakeVent({0, 0, 0});
    // Even if the largest factor stretches each 0.1 s pause to 0.25 s, eight bubbles take 2 s, so
    // the count has stopped and not merely lagged.
    Seconds(5.0f);
    EXPECT_EQ(s->bubbleCount, 8);
    EXPECT_FALSE(s->spawn);
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);
    Seconds(0.3f);
    EXPECT_EQ(s->bubbleCount, 1);
}

TEST_F(BubbleSpawnerTest, AVentOutOfReachWaitsWithoutCounting) {
    // In squares 44.8 gives about 2007 and 44.6 about 1989, on either side of 2000, whose root is
    // the 44.7 named below.
    MovePlayer({0, 44.8f, 0});
    BubbleSpawner* s = MakeVent({0, 0, 0});
    Seconds(2.0f);
    EXPECT_EQ(s->bubbleCount, 0);
    EXPECT_EQ(CountSpawned("LooseElements", "Bubble_0"), 0);
    MovePlayer({0, 44.6f, 0});
    Seconds(0.5f);
    EXPECT_GT(s->bubbleCount, 0) << "within about 44.7 it lets them rise";
}

}  // namespace
