/*
 * Checks which scores are trusted enough to reach the leaderboard, and what LeaderboardGuardian
 * remembers about them. Its record, holding the player, a score history and one pending best,
 * lives in PlayerPrefs as JSON, so the tests plant a record, run a score through the guardian or
 * the manager, and read the record back. A score can be accepted, refused outright, or held as
 * pending until later scores make it plausible. Posting and clearing the pending best depend on
 * the service's answer, which arrives in a later frame.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/GameServices.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/GameServicesManager.h"
#include "game/Services/AchievementsLeaderboards/LeaderboardGuardian.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "tests/support/Sandbox.h"
#include "tovek/Debugging/LoggerTovek.h"

namespace {

namespace fs = std::filesystem;
using engine::GameServices;
using engine::PlayerPrefs;

class LeaderboardGuardianTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        // The preference and the service are prepared before the world, because the saver and the
        // manager start against whatever they find there.
        PlayerPrefs::SetBool("LegacySaveDataConverted", true);
        GameServices::Reset();
        GameServices::Configure({}, {"board"});
        Tovek::Debugging::LoggerTovek::SetCurrentMode(Tovek::Debugging::LoggerTovek::Mode::Normal);
        world = std::make_unique<engine::World>();
        saver = world->CreateObject("GameSaver")->AddComponent<Deeplume::Services::GameSaving::GameSaver>();
        manager = world->CreateObject("Services")->AddComponent<GameServicesManager>();
        manager->LEADERBOARD_ID = "board";
    }
    void TearDown() override {
        // The world goes first, while logging is still in its normal mode, so its objects are
        // destroyed under the same settings they ran with.
        world.reset();
        Tovek::Debugging::LoggerTovek::SetCurrentMode(Tovek::Debugging::LoggerTovek::Mode::Disabled);
    }
    void SignIn(const char* player) {
        ASSERT_TRUE(GameServices::RememberPlayer(player));
        Frames(2);  // the manager's silent sign-in
        ASSERT_TRUE(GameServices::IsSignedIn());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(1.0f / 60.0f);
    }
    // Writes the record straight to the preferences, bypassing the guardian. A player other than
    // the signed-in one makes it look like somebody else's record.
    void StoreHistory(std::vector<int32_t> history, int32_t pending = 0, const char* player = "p1") {
        LeaderboardGuardianData d;
        d.platformID = player;
        d.scoreHistory = std::move(history);
        d.pendingBest = pending;
        PlayerPrefs::SetString("LeaderboardGuardianData", d.ToJson());
    }
    // A missing or unreadable record comes back as a default one, so a test that must tell absence
    // from emptiness asks HasKey instead.
    LeaderboardGuardianData Stored() {
        return LeaderboardGuardianData::FromJson(PlayerPrefs::GetString("LeaderboardGuardianData"))
            .value_or(LeaderboardGuardianData{});
    }
    // Scores come in the order they were posted, not by rank, which lets a test check that 1250
    // went out before 450.
    std::vector<int64_t> Posted() {
        std::vector<int64_t> out;
        for (auto& e : GameServices::Scores("board")) out.push_back(e.score);
        return out;
    }

    std::unique_ptr<engine::World> world;
    Deeplume::Services::GameSaving::GameSaver* saver = nullptr;
    GameServicesManager* manager = nullptr;
};

TEST_F(LeaderboardGuardianTest, RatioSafeZoneAndAverage) {
    SignIn("p1");
    struct Case {
        const char* what;
        std::vector<int32_t> history;
        int32_t score;
        int32_t difficulty;
        bool reliable;
        bool recorded;
        int32_t pendingAfter;
    };
    // Two checks are crossed here. The first allows 30 points per difficulty level, with 0 counted
    // as 1: 60 passes at 2 and 61 does not, and a refusal leaves no trace. The second compares
    // high scores with the history: the best three of 100, 200, 300 and 50 average 200, so 600
    // passes and 601 is held as pending.
    const std::vector<Case> cases = {
        {"30 at difficulty 0", {}, 30, 0, true, true, 0},
        {"31 at difficulty 0", {}, 31, 0, false, false, 0},
        {"30 at difficulty 1", {}, 30, 1, true, true, 0},
        {"31 at difficulty 1", {}, 31, 1, false, false, 0},
        {"60 at difficulty 2", {}, 60, 2, true, true, 0},
        {"61 at difficulty 2", {}, 61, 2, false, false, 0},
        {"499 without history", {}, 499, 100, true, true, 0},
        {"500 with little history", {100, 200}, 500, 100, false, true, 500},
        {"exactly three times the top-3 average", {100, 200, 300, 50}, 600, 100, true, true, 0},
        {"one point more", {100, 200, 300, 50}, 601, 100, false, true, 601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreHistory(c.history);
        LeaderboardGuardian guardian(*manager);
        EXPECT_EQ(guardian.IsScoreReliable(c.score, c.difficulty), c.reliable);
        std::vector<int32_t> expected = c.history;
        // A score that is held back still enters the history, though it is not reliable; only one
        // refused by the difficulty check stays out.
        if (c.recorded) expected.push_back(c.score);
        EXPECT_EQ(Stored().scoreHistory, expected);
        EXPECT_EQ(Stored().pendingBest, c.pendingAfter);
    }
}

TEST_F(LeaderboardGuardianTest, HistoryKeepsTheNewestHundred) {
    SignIn("p1");
    std::vector<int32_t> full(100);
    // The history runs from 1 to 100 and is already full. Adding 7 drops the oldest entry, so it
    // then starts at 2 and ends with the new 7, although 7 is far from the highest.
    for (int i = 0; i < 100; ++i) full[i] = i + 1;
    StoreHistory(full);
    LeaderboardGuardian guardian(*manager);
    guardian.IsScoreReliable(7, 10);
    ASSERT_EQ(Stored().scoreHistory.size(), 100u);
    EXPECT_EQ(Stored().scoreHistory.front(), 2);
    EXPECT_EQ(Stored().scoreHistory.back(), 7);
}

TEST_F(LeaderboardGuardianTest, BackfillOfTheLocalHighscore) {
    SignIn("p1");
    for (int highscore : {250, 7000, 0}) {
        SCOPED_TRACE(highscore);
        // Without a record the guardian starts a new one and may take the saved highscore as its
        // pending best. 250 is taken over; 7000 and 0 both leave the pending best at 0.
        PlayerPrefs::DeleteKey("LeaderboardGuardianData");
        saver->CurrentSavedGame().Highscore = highscore;
        LeaderboardGuardian guardian(*manager);
        guardian.IsScoreReliable(10, 5);
        EXPECT_EQ(Stored().pendingBest, highscore == 250 ? 250 : 0);
    }
}

// The pending best is posted, unverified, before the score that validated it, and cleared only once the
// service confirmed it.
TEST_F(LeaderboardGuardianTest, PendingBestIsPostedOnceValidatedAndReleasedAfterConfirmation) {
    SignIn("p1");
    GameManager* hub = world->CreateObject("Hub")->AddComponent<GameManager>();
    manager->gameManager = hub;
    // Lets the hub start before its difficulty is set.
    Frames(1);
    hub->Difficulty = 100;  // after the hub's start, which sets it to 0
    StoreHistory({400, 400, 400}, 1250);
    manager->ReportScore(420, true);
    Frames(2);
    EXPECT_EQ(Posted(), std::vector<int64_t>{420})
        << "1250 is more than three times the average of 400, 400, 420";
    EXPECT_EQ(Stored().pendingBest, 1250);
    // Now the best three are 450, 420 and 400, summing to 1270. That is three times their average
    // and covers 1250, so the pending best is validated by this score.
    manager->ReportScore(450, true);
    EXPECT_EQ(Stored().pendingBest, 1250) << "not cleared before the service answers";
    Frames(2);
    EXPECT_EQ(Posted(), (std::vector<int64_t>{420, 1250, 450}));
    EXPECT_EQ(Stored().pendingBest, 0);
}

TEST_F(LeaderboardGuardianTest, AccountsAndDamagedRecords) {
    engine::LogCapture log;
    SignIn("p2");
    // The record belongs to p1 while p2 is signed in, so the report has to start afresh under p2.
    StoreHistory({1, 2, 3}, 0, "p1");
    manager->ReportScore(5, true);
    EXPECT_EQ(Stored().platformID, "p2");
    EXPECT_EQ(Stored().scoreHistory, std::vector<int32_t>{5}) << "another player's history is not theirs";

    Frames(2);
    // JSON cut off in the middle: it must cost the old history but not stop the new score from
    // being recorded.
    PlayerPrefs::SetString("LeaderboardGuardianData", "{\"platformID\":");
    manager->ReportScore(6, true);
    Frames(2);
    EXPECT_EQ(Stored().scoreHistory, std::vector<int32_t>{6});
    bool keptAside = false;
    // The damaged text is set aside in a file whose name starts with this prefix; rfind with
    // position 0 tests only the beginning of the name.
    for (auto& e : fs::directory_iterator(dir))
        keptAside |= e.path().filename().string().rfind("LeaderboardGuardianData.refused-", 0) == 0;
    EXPECT_TRUE(keptAside);
    // The capture has run since before the sign-in, so the player's identifier must not appear in
    // any line logged along the way.
    for (const auto& [level, line] : log.Lines()) EXPECT_EQ(line.find("p2"), std::string::npos) << line;

    GameServices::SignOut();
    // With the key removed, its absence at the end proves that the signed-out report wrote
    // nothing.
    PlayerPrefs::DeleteKey("LeaderboardGuardianData");
    Frames(2);
    manager->ReportScore(7, true);
    Frames(2);
    EXPECT_FALSE(PlayerPrefs::HasKey("LeaderboardGuardianData")) << "no account: nothing recorded";
    EXPECT_EQ(Posted(), (std::vector<int64_t>{5, 6})) << "and nothing posted";
}

}  // namespace
