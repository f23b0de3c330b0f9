/*
 * Drives the jellyfish with swipes and checks the velocity, rotation and state they leave behind:
 * the speed of a stroke, the hatching, the lock between strokes, and what blocks or cancels a
 * stroke. The tests build the scene, let the body float freely and, except where hatching itself
 * is tested, hatch the jellyfish before swiping. The push waits for a physics step, so frames must
 * run before a velocity is read. lockTimer holds a point in game time, not a countdown, and the
 * timing checks rest on that.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Events/Core/EventUnloadChunks.h"
#include "game/Services/Data/Jellyfish.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "tovek/Events/EventManager.h"

using namespace engine;
using playertest::PlayerTest;

namespace {
// The base of a stroke is 6 plus this speed: 0 gives 6, 1 gives 7 and -0.5 gives 5.5.
Jellyfish WithSpeed(float speed) {
    Jellyfish j;
    j.name = "Tester";
    j.speed = speed;
    return j;
}
}  // namespace

TEST_F(PlayerTest, StrokeVelocityFollowsSpeedParasitesUpwardBonusAndBoost) {
    struct Case {
        const char* what;
        float speed;
        int parasites;
        Vector2 swipe;
        bool boosted;
        Vector2 velocity;
        // In degrees, with 0 pointing up and positive values turning left: right is -90, up-left
        // is 45.
        float rotation;
    };
    const float d = std::sqrt(0.5f);
    // Base 5.5, times 0.7 for three parasites, times an upward bonus of a twentieth of the
    // direction's y part (about 1.035), then split over the axes by d: about 2.82 each way.
    const float diagonal = 5.5f * 0.7f * (1.0f + d / 20.0f) * d;
    // Each parasite takes a tenth off and a boost adds 15%. Speed 1 with one parasite, straight
    // up, gives 7 * 0.9 * 1.05 = 6.615. Twelve parasites would make the factor 1 - 1.2 = -0.2, but
    // it stops at 0, so the body rests and does not swim backwards. The boosted case gives 6 *
    // 1.15 = 6.9 and comes last, so no other case starts with the boost running.
    const Case cases[] = {
        {"right, healthy", 0.0f, 0, {300, 0}, false, {6.0f, 0.0f}, -90.0f},
        {"up with one parasite", 1.0f, 1, {0, 80}, false, {0.0f, 6.615f}, 0.0f},
        {"up-left with three parasites", -0.5f, 3, {-50, 50}, false, {-diagonal, diagonal}, 45.0f},
        {"down with more parasites than a factor can carry",
         1.0f,
         12,
         {0, -200},
         false,
         {0.0f, 0.0f},
         180.0f},
        {"right during a speed boost", 0.0f, 0, {300, 0}, true, {6.9f, 0.0f}, -90.0f},
    };
    MakeScene();
    FreeFloating();
    Hatch();
    std::vector<SceneObject*> clinging;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One jellyfish serves for the whole table, so parasites from the case before would slow
        // this one too.
        jelly->ClearParasites(false);
        Jellyfish j = WithSpeed(c.speed);
        jelly->RefreshCharacteristics(&j);
        for (int i = 0; i < c.parasites; ++i) {
            clinging.push_back(world->CreateObject("Parasite"));
            jelly->AddParasite(clinging.back(), {}, Vector3::one());
        }
        // Only an unlocked ability counts in its slot.
        Deeplume::Services::GameSaving::GameSaver::Instance()->CurrentSavedGame().SaveAbility("SpeedBoost", 2,
                                                                                              0);
        PlayerPrefs::SetString("AS1", c.boosted ? "SpeedBoost" : "");
        jelly->CheckUnlockedAbilities();
        if (c.boosted) jelly->UseAbility();
        Seconds(0.6f);  // the last stroke's lock is over
        Swipe(c.swipe.x, c.swipe.y);
        Frames(2);  // the push comes with the next physics step
        EXPECT_NEAR(Velocity().x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(Velocity().y, c.velocity.y, 1e-3f);
        // The wrapped difference is compared, since 180 and -180 degrees are the same attitude.
        EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(body()->rotation(), c.rotation)), 0.0f, 1e-2f);
    }
}

TEST_F(PlayerTest, FirstSwipeHatchesStraightUpAndRaisesNewGameOncePerRun) {
    MakeScene();
    FreeFloating();
    ASSERT_FALSE(jelly->born);
    EXPECT_EQ(body()->bodyType(), RigidbodyType2D::Static);
    hub->causeOfDeath = DeathType::Shark;  // left over from an earlier run

    Swipe(400, -300);  // down and to the right: the egg opens upwards all the same
    EXPECT_EQ(newGames, 1);
    EXPECT_TRUE(jelly->born);
    EXPECT_TRUE(hub->playing);
    EXPECT_EQ(hub->causeOfDeath, DeathType::None);
    EXPECT_EQ(hub->sessionGames, 1);
    EXPECT_FALSE(egg->intactEgg->activeSelf());
    EXPECT_TRUE(egg->brokenEgg->activeSelf());
    EXPECT_EQ(body()->bodyType(), RigidbodyType2D::Dynamic);
    Frames(2);
    EXPECT_NEAR(Velocity().x, 0.0f, 1e-4f);
    // 6.0 and not 6.3: the hatching push goes up without the bonus an upward stroke gets.
    EXPECT_NEAR(Velocity().y, 6.0f, 1e-4f);

    Seconds(0.6f);
    Swipe(300, 0);
    EXPECT_EQ(newGames, 1) << "a stroke is no new game";

    // The chunks going away take the broken shell with them.
    Tovek::Events::EventManager::Raise(Deeplume::WorldGeneration::EventUnloadChunks());
    EXPECT_FALSE(egg->intactEgg->activeSelf());
    EXPECT_FALSE(egg->brokenEgg->activeSelf());
    EXPECT_FALSE(egg->breakParticleEffect->activeSelf());

    // The hub's full reset puts the jellyfish back in its egg; the next swipe hatches it again once the
    // controls unlock.
    hub->CheckSafeRestart();
    Frames(3);
    EXPECT_FALSE(jelly->born);
    EXPECT_TRUE(egg->intactEgg->activeSelf());
    EXPECT_EQ(body()->bodyType(), RigidbodyType2D::Static);
    Swipe(0, 300);
    EXPECT_FALSE(jelly->born) << "the controls stay locked for 3 s after a reset";
    Seconds(3.1f);
    Swipe(0, 300);
    EXPECT_TRUE(jelly->born);
    EXPECT_EQ(newGames, 2);
    EXPECT_FALSE(egg->intactEgg->activeSelf());
}

TEST_F(PlayerTest, SecondSwipeIsDroppedEarlyInTheLockAndDeferredLateInIt) {
    struct Case {
        float gap;
        bool carriedOut;
    };
    for (const Case c : {Case{0.1f, false}, Case{0.3f, true}}) {
        SCOPED_TRACE(c.gap);
        // The old world goes before the new one is built; assignment alone would have both alive
        // for a moment. The scene must then be made again, as its objects went with the old world.
        world.reset();
        world = std::make_unique<World>();
        // The counters belong to the fixture and would otherwise carry over into the second case.
        newGames = gameOvers = 0;
        MakeScene();
        FreeFloating();
        Hatch();
        Swipe(300, 0);
        float lockEnd = jelly->lockTimer;
        Seconds(c.gap);
        Swipe(0, 300);
        EXPECT_EQ(jelly->deferSwipe, c.carriedOut);

        // Frame by frame until well after the lock: the up stroke comes in the first physics step
        // after the lock ends, or never.
        Frames(2);
        EXPECT_NEAR(Velocity().x, 6.0f, 1e-4f) << "the first stroke is under way";
        for (int i = 0; i < 40; ++i) Frames(1);
        if (c.carriedOut) {
            // 6 * 1.05: a deferred stroke gets the upward bonus like a direct one.
            EXPECT_NEAR(Velocity().y, 6.3f, 1e-3f);
            // A stroke sets lockTimer to its own time plus kStrokeLock, so taking the lock off
            // again gives the moment of the second push.
            float pushedAt = jelly->lockTimer - Jelly::kStrokeLock;
            EXPECT_GT(pushedAt, lockEnd);
            EXPECT_LE(pushedAt, lockEnd + Time::fixedDeltaTime() + 1e-4f);
        } else {
            EXPECT_NEAR(Velocity().x, 6.0f, 1e-4f);
            EXPECT_NEAR(Velocity().y, 0.0f, 1e-4f);
        }
    }
}

TEST_F(PlayerTest, SwipesWhileLockedOrDeadDoNothing) {
    MakeScene();
    FreeFloating();
    Hatch();
    struct Case {
        const char* what;
        // The flag that bars the swipe. It is cleared after its case, so the second case tests
        // death alone.
        bool* flag;
    };
    for (const Case& c : {Case{"controls locked", &ui->ControlsLocked}, Case{"dead", &jelly->isDead}}) {
        SCOPED_TRACE(c.what);
        // A velocity that no stroke here would give, so a push and a stop would both show.
        body()->SetVelocity({1.0f, 2.0f});
        float lock = jelly->lockTimer;
        *c.flag = true;
        Swipe(300, 0);
        Frames(2);
        EXPECT_EQ(jelly->lockTimer, lock);
        EXPECT_NEAR(Velocity().x, 1.0f, 1e-4f);
        *c.flag = false;
    }
}

TEST_F(PlayerTest, ZeroLengthSwipeStopsAndStraightensTheBody) {
    MakeScene();
    FreeFloating();
    Hatch();
    Swipe(300, 0);
    Seconds(0.6f);
    ASSERT_NEAR(body()->rotation(), -90.0f, 1e-2f);
    // No direction can be taken from a zero vector, so the outcome is rest and an upright body.
    Swipe(0, 0);
    Frames(2);
    EXPECT_EQ(jelly->gestureVector, Vector2::zero());
    EXPECT_NEAR(Velocity().Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(body()->rotation(), 0.0f, 1e-3f);
}

TEST_F(PlayerTest, TeleportLocksStrokesAndEndsStill) {
    MakeScene();
    FreeFloating();
    Hatch();
    int teleports = 0;
    hub->OnTeleportation.Add([&] { ++teleports; });
    Swipe(300, 0);
    // Late enough in the lock for the next swipe to be deferred, as with the 0.3 s gap above, and
    // still before its end.
    Seconds(0.35f);
    Swipe(0, 300);  // deferred ...
    jelly->SendMessage("Teleconnect");
    EXPECT_EQ(teleports, 1);
    EXPECT_TRUE(jelly->isTeleporting);
    EXPECT_FALSE(jelly->deferSwipe) << "... and dropped by the teleport";
    EXPECT_NEAR(jelly->lockTimer, Time::time() + Jelly::kStrokeLock, 1e-4f);
    // Set by hand, so that the check below shows the end of the teleport clearing it.
    jelly->inLightZone = true;
    jelly->SendMessage("OnTeleconnectFinished");
    EXPECT_FALSE(jelly->isTeleporting);
    EXPECT_FALSE(jelly->inLightZone);
    EXPECT_EQ(Velocity(), Vector2::zero());
}
