/*
 * Checks the Ombrel object that lives across scene loads: its stored game count, score submission,
 * star reward and hold on the current game's hub. Instance() creates it on first use and reads the
 * stored count then, so preferences are written before that call. Scores and steps go to the game
 * service and are answered in a later frame, by which time the object may be gone. The scene tests
 * load small scenes from their own content to see when the hub reference is taken and when it
 * lapses.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/GameServices.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Data/Wallet.h"
#include "tests/game/Achievements/ServicesFixture.h"

namespace fs = std::filesystem;
using engine::GameServices;
using engine::LogCapture;
using engine::PlayerPrefs;
using Op = engine::GameServicesOperation;
using Status = engine::GameServicesStatus;

namespace {

class OmbrelTest : public ServicesFixture {};

TEST_F(OmbrelTest, CreatedOnceKeptAcrossLoadsWithTheStoredGameCount) {
    PlayerPrefs::SetInt("GP", 41);
    // Starts from a different frame rate, so the 60 read below can only have been set during
    // creation.
    engine::Application::SetTargetFrameRate(-1);
    Ombrel* ombrel = Ombrel::Instance();
    ASSERT_NE(ombrel, nullptr);
    EXPECT_EQ(ombrel->gamesPlayed, 41);
    // Being in the persistent scene is what lets it outlive the load further down.
    EXPECT_EQ(ombrel->gameObject().sceneHandle(), world->scenes().persistentSceneHandle());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(ombrel->LEADERBOARD_ID, AchievementsIds::Leaderboard());
    EXPECT_FALSE(ombrel->debugMode);
    EXPECT_FLOAT_EQ(ombrel->LastBalance, 0.0f);

    world->scenes().LoadScene("Placeholder");
    Frame();
    EXPECT_EQ(Ombrel::Instance(), ombrel) << "a single scene load does not replace it";
}

TEST_F(OmbrelTest, AStoredCountBelowZeroStartsFromZero) {
    // A negative count can only be a damaged value, and it is dropped rather than counted up from.
    PlayerPrefs::SetInt("GP", -7);
    EXPECT_EQ(Ombrel::Instance()->gamesPlayed, 0);
}

TEST_F(OmbrelTest, EachFinishedGameIsCountedAndStepsNewborn) {
    SignIn();
    // The two stored games count towards the total but not as steps: three more give a count of 5
    // and only 3 steps on newborn.
    PlayerPrefs::SetInt("GP", 2);
    Ombrel* ombrel = Ombrel::Instance();
    for (int game = 1; game <= 3; ++game) ombrel->AddGamePlayed();
    EXPECT_EQ(ombrel->gamesPlayed, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("GP"), 5);
    Frame();
    EXPECT_EQ(GameServices::Achievement(AchievementsIds::newborn())->currentSteps, 3);

    GameServices::SignOut();
    ombrel->AddGamePlayed();
    EXPECT_EQ(PlayerPrefs::GetInt("GP"), 6) << "counted while signed out";
    EXPECT_EQ(GameServices::PendingAnswers(), 0u) << "but the step is not sent";

    // Placed at the limit directly, because one more would overflow a signed int.
    ombrel->gamesPlayed = INT_MAX;
    ombrel->AddGamePlayed();
    EXPECT_EQ(PlayerPrefs::GetInt("GP"), INT_MAX) << "the count stops rather than wraps";
}

TEST_F(OmbrelTest, ScoresGoToTheLeaderboardWhileSignedIn) {
    Ombrel* ombrel = Ombrel::Instance();
    ombrel->SubmitScore(10);
    EXPECT_EQ(GameServices::PendingAnswers(), 0u) << "signed out: nothing is sent";

    SignIn();
    struct Case {
        bool debug;
        bool fail;
        int score;
        const char* line;  // nullptr: nothing logged
    } cases[] = {
        {false, false, 120, nullptr},
        {true, false, 80, "Score was submitted"},
        {true, true, 300, "Score couldn't be submitted"},
        {false, true, 5, nullptr},
    };
    // The cases share one leaderboard: 120 and 80 are accepted, 300 and 5 fail. The result below
    // therefore holds two entries, and neither failure is retried later.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        ombrel->debugMode = c.debug;
        // Applies to the next score report only, so the following case starts with a working
        // service again.
        if (c.fail) GameServices::ScriptNext(Op::ReportScore, {Status::NetworkError, 0});
        LogCapture log;
        ombrel->SubmitScore(c.score);
        Frame();
        if (c.line) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].second, c.line);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
    auto scores = GameServices::Scores(AchievementsIds::Leaderboard());
    ASSERT_EQ(scores.size(), 2u) << "the failed reports are not kept";
    EXPECT_EQ(scores[0].score, 120);
    EXPECT_EQ(scores[1].score, 80);
}

TEST_F(OmbrelTest, AnAnswerAfterThePlayManagerIsGoneIsIgnored) {
    SignIn();
    Ombrel* ombrel = Ombrel::Instance();
    ombrel->debugMode = true;
    ombrel->SubmitScore(9);
    // Destroyed between the sending and the answer. Debug mode is on, so an answer that still
    // reached the object would leave a line in the log; the score itself has been sent and still
    // counts.
    world->DestroyImmediate(&ombrel->gameObject());
    LogCapture log;
    Frame();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(GameServices::Scores(AchievementsIds::Leaderboard()).size(), 1u);
}

TEST_F(OmbrelTest, RewardPlayerGivesTwentyStars) {
    PlayerPrefs::SetInt("Stars", 5);
    Ombrel::Instance()->RewardPlayer();
    EXPECT_EQ(Wallet::Stars(), 25);
}

// The hub is kept only from a single load of the game scene. The scenes live in a content folder of
// their own so that the hub finds no chunks to load.
class OmbrelSceneTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Comes after the base set-up and before any scene is loaded, so the loads below find the
        // files written here.
        UseOwnContent({"database", "services"});
        // Both scenes get the same content, so the scene's name and the way it is loaded are all
        // that can make a difference.
        const char* scene = R"({"objects": [{"id": 1, "name": "Manager", "tag": "GameManager",
                                             "components": [{"type": "GameManager"}]}]})";
        for (const char* name : {"Survival_Legacy", "Elsewhere"})
            WriteContent(std::string("scenes/") + name + ".json", scene);
    }
};

TEST_F(OmbrelSceneTest, KeepsTheHubOfASingleLoadOfTheGameScene) {
    Ombrel* ombrel = Ombrel::Instance();
    world->scenes().LoadScene("Elsewhere");
    Frame();
    EXPECT_FALSE(ombrel->_gameManager) << "another scene's hub is not the game's";
    // The true asks for an additive load. It runs asynchronously, so several frames pass before
    // the check; after one frame the scene might simply not be there yet.
    world->scenes().LoadSceneAsync("Survival_Legacy", true);
    Frame(3);
    EXPECT_FALSE(ombrel->_gameManager) << "an additive load is not the game scene starting";

    world->scenes().LoadScene("Survival_Legacy");
    Frame();
    ASSERT_TRUE(ombrel->_gameManager);
    EXPECT_EQ(ombrel->_gameManager->gameObject().tag, "GameManager");

    // A single load removes the previous scene with its hub, and the reference then tests as false
    // instead of dangling.
    world->scenes().LoadScene("Elsewhere");
    Frame();
    EXPECT_FALSE(ombrel->_gameManager) << "the hub went with its scene";
}

}  // namespace
