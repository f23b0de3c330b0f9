/*
 * Kills the jellyfish in many ways and checks the order of events, the resulting cause and, in the
 * tutorial, the return to a checkpoint instead of a game over. A test builds the scene first, then
 * subscribes or places obstacles, then lets simulated time pass with Seconds or Frames before it
 * looks at the result. The hub's score and cause and the star count in PlayerPrefs are the state
 * that a checkpoint saves or a death changes.
 */
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/ui/UILabel.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/Misc/Checkpoint.h"
#include "game/Services/Data/Wallet.h"

using namespace engine;
using playertest::PlayerTest;

namespace {

// Copies the view into a string because the callers join it with +, which needs a string.
std::string Name(DeathType t) {
    std::string_view n = Deeplume::EnumName(DeathTypeMembers, t);
    return std::string(n);
}

class DeathTest : public PlayerTest {
protected:
    // Notes the death picture requests and the game over, each with the cause of death at that moment.
    void Watch() {
        // Cause and isDead are read when the event fires, so the text proves the order: "picture
        // None alive" means the picture was asked for before the cause was set and before the
        // jellyfish died.
        jelly->OnDeathScreenshotRequested.Add([this] {
            journal.push_back("picture " + Name(hub->causeOfDeath) + (jelly->isDead ? " dead" : " alive"));
        });
        hub->OnGameOver.Add([this] { journal.push_back("gameover " + Name(hub->causeOfDeath)); });
    }
    void NewScene() {
        // Resetting first ends the old world before the new one is built; assignment alone would
        // have both alive for a moment. MakeScene must follow, as the new world is empty.
        world.reset();
        world = std::make_unique<World>();
        journal.clear();
        newGames = gameOvers = 0;
    }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(DeathTest, EachCauseOfDeathRunsItsStepsInOrder) {
    struct Case {
        const char* what;
        // Sets the death up on a jellyfish that has just hatched at the origin and swims upwards.
        void (*arrange)(DeathTest&);
        std::vector<std::string> expected;
    };
    // Running out of energy gives a picture on each side of the game over, a bite gives just the
    // one before it, and touching something Deadly gives none.
    const Case cases[] = {
        {"darkness",
         [](DeathTest& t) {
             t.jelly->inLightZone = false;
             t.jelly->curEnergy = 0.5f;
         },
         {"picture None alive", "gameover Darkness", "picture Darkness dead"}},
        {"poison drain",
         [](DeathTest& t) {
             // The jellyfish is out of the light here too, yet the expected cause is Poison:
             // poison takes precedence over darkness.
             t.jelly->inLightZone = false;
             t.jelly->Poison(false, 0.0f, {});
             t.jelly->curEnergy = 0.5f;
         },
         {"picture None alive", "gameover Poison", "picture Poison dead"}},
        {"a creature's bite",
         [](DeathTest& t) { t.jelly->Damage(500.0f, DeathType::Shark); },
         {"picture None alive", "gameover Shark"}},
        {"a deadly rock",
         [](DeathTest& t) {
             t.Collider("Rock", "Deadly", {0.0f, 2.0f}, 0.5f, false);
         },
         {"gameover None"}},
        {"the giant jaws' mouth",
         [](DeathTest& t) {
             // The parent sets this apart from the bare rock: the rock has none and ends with
             // None, while a Deadly collider under MonsterZone ends with Monster.
             SceneObject* zone = t.world->CreateObject("MonsterZone");
             t.Collider("Mouth", "Deadly", {0.0f, 2.0f}, 0.5f, false, &zone->transform);
         },
         {"gameover Monster"}},
        {"a worm's hide-out",
         [](DeathTest& t) {
             SceneObject* hideOut = t.world->CreateObject("BobbitHideOut");
             t.Collider("Jaws", "Deadly", {0.0f, 2.0f}, 0.5f, true, &hideOut->transform);
         },
         {"gameover BobbitWorm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewScene();
        MakeScene();
        // Must come after MakeScene, whose jelly and hub it subscribes to, and before the death,
        // or the first entries would be lost.
        Watch();
        Swipe(0.0f, 1.0f);
        c.arrange(*this);
        // Long enough for the swim up to the obstacles at height 2 and for the picture that
        // follows a game over.
        Seconds(1.5f);
        EXPECT_TRUE(jelly->isDead);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(jelly->jellyfishRenderer && jelly->jellyfishRenderer->enabled());
    }
}

TEST_F(DeathTest, NothingReachesTheJellyfishInItsEgg) {
    MakeScene();
    Hatch();
    // Restart after a hatched run gives an egg with gameStarted still true, so protection that
    // relied on gameStarted instead of born would fail here.
    jelly->Restart();
    Frames(3);
    ASSERT_FALSE(jelly->born);
    ASSERT_TRUE(jelly->gameStarted) << "the earlier run has swum";

    // A stinging urchin falls onto the egg, a deadly current sweeps through it, a creature bites it.
    SceneObject* urchin = Collider("Urchin", "Toxic", {0.0f, 1.5f}, 0.3f, false);
    // From 1.5 up at speed 6 the urchin needs at most about 0.25 s to reach the egg, and the
    // current covers its 2 units at speed 8 in the same time, so both hit well within the second
    // that follows.
    urchin->AddComponent<Rigidbody2D>()->SetVelocity({0.0f, -6.0f});
    SceneObject* current = Collider("Current", "Deadly", {0.0f, -2.0f}, 0.3f, true);
    auto* flow = current->AddComponent<Rigidbody2D>();
    flow->SetGravityScale(0.0f);
    flow->SetVelocity({0.0f, 8.0f});
    jelly->Damage(30.0f, DeathType::Shark);
    Seconds(1.0f);

    EXPECT_FALSE(jelly->poisoned);
    EXPECT_FALSE(jelly->isDead);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 100.0f);
    EXPECT_EQ(gameOvers, 0);
}

namespace {

class CheckpointTest : public DeathTest {
protected:
    // The intro tutorial with one checkpoint above the egg, passed at score 3 and 7 stars.
    void PassCheckpoint() {
        MakeScene();
        tutorial->inTutorial = true;
        SceneObject* marker = Collider("Checkpoint", "TutorialCheckpoint", {0.0f, 2.0f}, 0.5f, true);
        marker->transform.SetRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
        checkpoint = marker->AddComponent<Checkpoint>();
        checkpoint->hideLifeBar = true;
        checkpoint->hideScore = true;
        // Score and stars are set before Hatch because the checkpoint copies them as the jellyfish
        // swims through it.
        hub->curScore = 3;
        PlayerPrefs::SetInt("Stars", 7);
        Hatch();
        ASSERT_TRUE(checkpoint->checkpointTriggered);
        ASSERT_EQ(checkpoint->savedScore, 3);
        ASSERT_EQ(checkpoint->savedStars, 7);
    }
    Checkpoint* checkpoint = nullptr;
};

}  // namespace

TEST_F(CheckpointTest, DeathInTheTutorialReturnsToTheCheckpointAsItWas) {
    PassCheckpoint();
    Seconds(1.0f);  // swim on past the checkpoint
    // Score and stars move away from the saved 3 and 7, so finding those values again proves they
    // were restored and not merely untouched.
    hub->curScore = 10;
    PlayerPrefs::SetInt("Stars", 20);
    jelly->Damage(0.0f, DeathType::Shark);
    EXPECT_TRUE(jelly->isDead) << "the black screen holds the jellyfish";
    EXPECT_EQ(display->calls, std::vector<std::string>{"black"});
    float lock = jelly->lockTimer;
    Swipe(300.0f, 0.0f);
    EXPECT_EQ(jelly->lockTimer, lock) << "no stroke while reloading";

    Seconds(1.1f);
    EXPECT_FALSE(jelly->isDead);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_NEAR(player->transform.Position().x, 0.0f, 0.05f);
    EXPECT_NEAR(player->transform.Position().y, 2.0f, 0.15f);
    EXPECT_NEAR(player->transform.EulerAngles().z, 30.0f, 1.0f);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 100.0f);
    EXPECT_EQ(hub->curScore, 3);
    EXPECT_EQ(ui->scoreLbl->text(), "3");
    EXPECT_EQ(Wallet::Stars(), 7);
    EXPECT_EQ(hub->causeOfDeath, DeathType::None);
    // The calls are in order and include the earlier "black". The two hide calls match the flags
    // set on the checkpoint, and 7 stars are shown padded as 007.
    EXPECT_EQ(display->calls,
              (std::vector<std::string>{"black", "transparent", "hideEnergyBar", "hideScore", "stars 007"}));
    EXPECT_TRUE(jelly->IsRoutineRunning("Blink"));
    EXPECT_TRUE(jelly->IsRoutineRunning("TrailBubbles"));
    EXPECT_TRUE(jelly->jellyfishRenderer == nullptr || jelly->jellyfishRenderer->enabled());
}

TEST_F(CheckpointTest, ACheckpointTriggerWithoutItsComponentMakesTheNextDeathReal) {
    PassCheckpoint();
    // The marker sits 1 unit above the player, who moves at 5 units a second, so 0.6 s is ample to
    // cross it. Having the tag but no Checkpoint, it clears the good checkpoint remembered before.
    Collider("Broken Marker", "TutorialCheckpoint", {0.0f, player->transform.Position().y + 1.0f}, 0.5f,
             true);
    body()->SetVelocity({0.0f, 5.0f});
    Seconds(0.6f);
    EXPECT_FALSE(jelly->lastTutorialCheckpoint);
    jelly->Damage(0.0f, DeathType::Shark);
    EXPECT_EQ(gameOvers, 1);
}

// The tutorial's chunk unloads with its checkpoints (a reset, or the chunk behind the player): the
// player's handle on one is empty then, whether it went before the death or during the black screen.
TEST_F(CheckpointTest, AGoneCheckpointIsNeverReturnedTo) {
    // Gone before the death, the checkpoint leaves a real game over; gone during the black screen,
    // the reload still finishes, but in place.
    for (bool duringReload : {false, true}) {
        PassCheckpoint();
        Seconds(1.0f);
        Vector3 at = player->transform.Position();
        if (!duringReload) world->Destroy(&checkpoint->gameObject());
        Frames(1);
        jelly->Damage(0.0f, DeathType::Shark);
        if (duringReload) {
            EXPECT_TRUE(jelly->isDead) << "reloading";
            world->Destroy(&checkpoint->gameObject());
            Seconds(1.1f);
            EXPECT_FALSE(jelly->isDead) << "the reload ends where the jellyfish was";
            EXPECT_NEAR(player->transform.Position().y, at.y, 0.5f);
            EXPECT_EQ(gameOvers, 0);
        } else {
            EXPECT_EQ(gameOvers, 1) << "a real death";
        }
        NewScene();
    }
}

TEST_F(CheckpointTest, RestartCancelsAReloadAndAnExit) {
    PassCheckpoint();
    jelly->Damage(0.0f, DeathType::Shark);
    jelly->Restart();
    // Longer than the 1.1 s in which the other tests see a reload finish, so one left running
    // would have moved the egg up to the checkpoint at height 2.
    Seconds(1.5f);
    EXPECT_FALSE(jelly->isDead);
    EXPECT_FALSE(jelly->born);
    EXPECT_NEAR(player->transform.Position().y, 0.0f, 1e-4f) << "the cancelled reload does not move the egg";

    Hatch();
    jelly->exitPosition = {4.0f, 4.0f, 0.0f};
    jelly->ExitLevel();
    // Stops partway through the exit, so Restart has a running move towards (4, 4) to cancel.
    Seconds(0.5f);
    ASSERT_TRUE(jelly->exiting);
    jelly->Restart();
    Seconds(1.0f);
    EXPECT_FALSE(jelly->exiting);
    EXPECT_FALSE(jelly->isDead);
    EXPECT_EQ(player->transform.Position(), Vector3::zero()) << "the exit's move ends with the restart";
}
