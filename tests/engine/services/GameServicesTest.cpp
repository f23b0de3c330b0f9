/*
 * Exercises the desktop game services: sign-in, achievements, scores and saved games, all kept as
 * files in a data folder. A request is made through static calls, and its answer reaches the
 * callback only when the world is stepped, so the tests alternate between requests and frames.
 * Outcomes can be scripted to force failures and delays. The service's state is static and shared
 * by all tests, so the fixture resets and configures it before each one; resetting again in the
 * middle of a test stands for a new run that finds only the files.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"
#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;
using namespace engine;
using Op = GameServicesOperation;
using Status = GameServicesStatus;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Reads in binary mode so that the comparison is byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content. It does not create folders, so the parent must exist already.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Builds metadata by hand, which lets a read or a commit be requested without opening the saved
// game first.
SavedGameMetadata Named(const char* name) {
    SavedGameMetadata file;
    file.name = name;
    return file;
}

// The helpers SignIn, Increment and Report each make one request, step one frame and return the
// answer. They suit only requests answered at the next frame: the callback writes to a local
// variable, so an answer scripted to come later would arrive after that variable is gone.
class GameServicesTest : public testsupport::Sandbox {
protected:
    void SetUp() override { Restart(); }
    // As a new run of the application: nothing in memory, the data folder as it was left.
    void Restart() {
        // Reset drops the configuration too, so Configure has to follow it. A total of 0 gives an
        // achievement that can only be unlocked, while "steps" is complete after 5 steps.
        GameServices::Reset();
        GameServices::Configure({{"unlock", 0}, {"steps", 5}}, {"board"});
    }
    // Stepping the world is what delivers answers. Delays are counted in steps, not in seconds, so
    // the length of a frame does not matter here.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // A missing answer fails the test and is returned as InternalError, so callers that expect
    // another status fail as well.
    Status SignIn(bool interactive = true) {
        std::optional<Status> got;
        auto cb = [&](Status s) { got = s; };
        interactive ? GameServices::SignInInteractively(cb) : GameServices::SignInSilently(cb);
        Frames();
        EXPECT_TRUE(got.has_value());
        return got.value_or(Status::InternalError);
    }
    // Returns the service's verdict; false stands both for a refused request and for a missing
    // answer, but the latter also fails the test.
    bool Increment(const std::string& id, int steps) {
        std::optional<bool> got;
        GameServices::IncrementAchievement(id, steps, [&](bool ok) { got = ok; });
        Frames();
        EXPECT_TRUE(got.has_value());
        return got.value_or(false);
    }
    // The percentage is passed on unchecked, so tests can send values out of range.
    bool Report(const std::string& id, double percent) {
        std::optional<bool> got;
        GameServices::ReportProgress(id, percent, [&](bool ok) { got = ok; });
        Frames();
        EXPECT_TRUE(got.has_value());
        return got.value_or(false);
    }
    // Where the service keeps its files, for tests that inspect or damage them.
    fs::path folder() const { return dir / GameServices::kFolderName; }

    World world;
};

// Fixes the timing that callers rely on: no callback runs inside the request, so code after the
// call can finish its own setup first. The second request, made from within an answer, shows that
// the delivery loop does not pick up work added while it runs.
TEST_F(GameServicesTest, AnswersArriveAtTheNextFrameNeverInsideTheCall) {
    std::vector<std::string> calls;
    GameServices::SignInInteractively([&](Status s) {
        calls.push_back(std::string("signed in: ") + GameServicesStatusName(s));
        // A request made from an answer is answered a frame later, not in the same delivery.
        GameServices::ReportScore("board", 7,
                                  [&](bool ok) { calls.push_back(ok ? "score ok" : "score failed"); });
    });
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(GameServices::IsSignedIn()) << "the sign-in takes effect with its answer";
    // Counts requests still waiting for delivery. It is 1 here, and after two frames, once the
    // score has been answered as well, it is back to 0.
    EXPECT_EQ(GameServices::PendingAnswers(), 1u);

    Frames();
    EXPECT_EQ(calls, (std::vector<std::string>{"signed in: Success"}));
    EXPECT_TRUE(GameServices::IsSignedIn());
    EXPECT_EQ(GameServices::PlayerId(), GameServices::kDefaultPlayerId);
    Frames();
    EXPECT_EQ(calls, (std::vector<std::string>{"signed in: Success", "score ok"}));
    EXPECT_EQ(GameServices::PendingAnswers(), 0u);
}

// Follows the remembered account through the data folder: a silent sign-in works only while an
// account is stored there, and an interactive sign-in stores it.
TEST_F(GameServicesTest, SilentSignInNeedsAnEarlierSignInAndSurvivesARestart) {
    EXPECT_EQ(SignIn(false), Status::SignInRequired);
    EXPECT_FALSE(GameServices::IsSignedIn());
    // "0" is the id reported while nobody is signed in.
    EXPECT_EQ(GameServices::PlayerId(), "0");
    EXPECT_EQ(SignIn(true), Status::Success);

    Restart();
    EXPECT_FALSE(GameServices::IsSignedIn()) << "a new run starts signed out";
    EXPECT_EQ(SignIn(false), Status::Success);
    EXPECT_EQ(GameServices::PlayerId(), GameServices::kDefaultPlayerId);

    // The argument names the player whom the next interactive sign-in will use. The restart that
    // follows proves that both this name and the forgotten account were written to disk.
    GameServices::SignOut("second-player");
    EXPECT_FALSE(GameServices::IsSignedIn());
    Restart();
    EXPECT_EQ(SignIn(false), Status::SignInRequired) << "signing out forgets the account";
    EXPECT_EQ(SignIn(true), Status::Success);
    EXPECT_EQ(GameServices::PlayerId(), "second-player");
}

// Each case scripts one outcome for one operation. The second number of an outcome is the count of
// extra frames: 0 answers at the first frame, as without a script, and 4 answers at the fifth.
TEST_F(GameServicesTest, ScriptedOutcomesReplaceTheAnswerAndDelayIt) {
    struct Case {
        const char* what;
        Op op;
        GameServicesOutcome outcome;
        int framesUntilAnswer;
        Status expected;  // for the bool answers: Success means true
    } cases[] = {
        {"cancelled sign-in", Op::SignInInteractively, {Status::Canceled, 0}, 1, Status::Canceled},
        {"sign-in failing late",
         Op::SignInInteractively,
         {Status::InternalError, 2},
         3,
         Status::InternalError},
        {"silent sign-in timing out", Op::SignInSilently, {Status::Timeout, 0}, 1, Status::Timeout},
        {"score lost on the network", Op::ReportScore, {Status::NetworkError, 0}, 1, Status::NetworkError},
        {"slow score", Op::ReportScore, {Status::Success, 4}, 5, Status::Success},
        {"progress failing", Op::ReportProgress, {Status::InternalError, 1}, 2, Status::InternalError},
        {"increment failing", Op::IncrementAchievement, {Status::NetworkError, 0}, 1, Status::NetworkError},
        {"load failing", Op::LoadAchievements, {Status::Timeout, 0}, 1, Status::Timeout},
        {"saved game not opened", Op::OpenSavedGame, {Status::NetworkError, 0}, 1, Status::NetworkError},
        {"slow saved-game read", Op::ReadSavedGame, {Status::Success, 3}, 4, Status::Success},
        {"saved game not committed", Op::CommitSavedGame, {Status::Timeout, 1}, 2, Status::Timeout},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per case keeps scores and saved games of earlier cases out of the checks at the
        // end of the loop. The restart comes after the change of path, so that the service starts
        // from the new folder.
        Application::SetPersistentDataPath((dir / std::to_string(++n)).string());
        Restart();
        // Sign-in cases must begin signed out. The other operations need a signed-in player, or
        // they would fail for that reason instead of the scripted one.
        bool isSignIn = c.op == Op::SignInInteractively || c.op == Op::SignInSilently;
        if (!isSignIn) {
            ASSERT_EQ(SignIn(), Status::Success);
        }

        GameServices::ScriptNext(c.op, c.outcome);
        std::optional<Status> got;
        // A bool answer cannot carry the cause of a failure, so false is turned into the scripted
        // status. For these operations a failing case therefore proves only that the answer was
        // false.
        auto asBool = [&](bool ok) { got = ok ? Status::Success : c.outcome.status; };
        switch (c.op) {
            case Op::SignInSilently:
                GameServices::SignInSilently([&](Status s) { got = s; });
                break;
            case Op::SignInInteractively:
                GameServices::SignInInteractively([&](Status s) { got = s; });
                break;
            case Op::ReportProgress:
                GameServices::ReportProgress("unlock", 100, asBool);
                break;
            case Op::IncrementAchievement:
                GameServices::IncrementAchievement("steps", 1, asBool);
                break;
            case Op::LoadAchievements:
                // A failed load must not hand out a list along with its error status.
                GameServices::LoadAchievements([&](Status s, const std::vector<AchievementState>& list) {
                    got = s;
                    EXPECT_TRUE(list.empty() || s == Status::Success);
                });
                break;
            case Op::ReportScore:
                GameServices::ReportScore("board", 5, asBool);
                break;
            case Op::OpenSavedGame:
                GameServices::OpenSavedGame("Autosave_V2",
                                            [&](Status s, const SavedGameMetadata&) { got = s; });
                break;
            case Op::ReadSavedGame:
                // Nothing was ever committed in this case's folder, yet the read is expected to
                // answer with Success.
                GameServices::ReadSavedGame(Named("Autosave_V2"),
                                            [&](Status s, const std::string&) { got = s; });
                break;
            case Op::CommitSavedGame:
                GameServices::CommitSavedGame(Named("Autosave_V2"), "d", "bytes", [&](Status s) { got = s; });
                break;
            // An operation added to the table but not to this switch makes no request and fails
            // below as not answered in time.
            default:
                break;
        }
        // Stops one frame short to prove that the answer is not early, then takes the last step.
        // With an answer due at frame 1, no frame runs here.
        Frames(c.framesUntilAnswer - 1);
        EXPECT_FALSE(got.has_value()) << "answered early";
        Frames();
        ASSERT_TRUE(got.has_value()) << "not answered in time";
        EXPECT_EQ(*got, c.expected);

        // The state checks below run for every case, so each also shows that an operation leaves
        // the others' data alone.
        bool failed = c.expected != Status::Success;
        // Nothing of a failed request takes effect.
        EXPECT_EQ(GameServices::IsSignedIn(), !(isSignIn && failed));
        EXPECT_EQ(GameServices::Scores("board").size(), c.op == Op::ReportScore && !failed ? 1u : 0u);
        EXPECT_EQ(GameServices::Achievement("unlock")->completed, c.op == Op::ReportProgress && !failed);
        // The expected value is constant because the only increment in the table is scripted to
        // fail.
        EXPECT_EQ(GameServices::Achievement("steps")->currentSteps, 0);
        EXPECT_EQ(GameServices::SavedGameBytes("Autosave_V2").has_value(),
                  c.op == Op::CommitSavedGame && !failed);
    }
}

// Four reports in one frame meet two scripted outcomes. The first succeeds and the second times
// out, both by script; the third and fourth fall back to the default, a network error. Only the
// first score is kept.
TEST_F(GameServicesTest, ScriptsAreUsedInOrderThenTheDefaultApplies) {
    ASSERT_EQ(SignIn(), Status::Success);
    GameServices::SetDefaultOutcome(Op::ReportScore, {Status::NetworkError, 0});
    GameServices::ScriptNext(Op::ReportScore, {Status::Success, 0});
    GameServices::ScriptNext(Op::ReportScore, {Status::Timeout, 0});
    std::vector<bool> answers;
    for (int score : {1, 2, 3, 4})
        GameServices::ReportScore("board", score, [&](bool ok) { answers.push_back(ok); });
    Frames();
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false}));
    // Removes the default outcome as well as queued scripts, so the next report succeeds again.
    GameServices::ClearScripts();
    GameServices::ReportScore("board", 5, [&](bool ok) { answers.push_back(ok); });
    Frames();
    EXPECT_TRUE(answers.back());
    // Of the five reports those of 1 and 5 were stored, which puts 5 at index 1.
    ASSERT_EQ(GameServices::Scores("board").size(), 2u);
    EXPECT_EQ(GameServices::Scores("board")[1].score, 5);
}

// Walks two achievements through valid and refused changes, then checks that loading lists both in
// the order of their configuration.
TEST_F(GameServicesTest, AchievementsUnlockOrStepTowardsTheirTotal) {
    ASSERT_EQ(SignIn(), Status::Success);
    // The rows build on each other: steps and stepsCompleted give the state after that row and all
    // before it, so rows cannot be reordered or removed alone. The amount is a number of steps for
    // an increment and a percentage for a progress report. For example, 20 percent of 5 is 1 step,
    // below the 4 already reached, so the report is accepted without effect. Ten more steps would
    // make 14, but the count stops at 5.
    struct Case {
        const char* what;
        bool increment;  // else a progress report
        const char* id;
        double amount;
        bool ok;
        int steps;  // of "steps" afterwards
        bool stepsCompleted;
    } cases[] = {
        {"one step", true, "steps", 1, true, 1, false},
        {"three more", true, "steps", 3, true, 4, false},
        {"no step is refused", true, "steps", 0, false, 4, false},
        {"negative steps are refused", true, "steps", -2, false, 4, false},
        {"steps for an unlock-only achievement", true, "unlock", 1, false, 4, false},
        {"an unknown achievement", true, "nobody", 1, false, 4, false},
        {"progress below the steps reached changes nothing", false, "steps", 20, true, 4, false},
        {"the total is reached, not passed", true, "steps", 10, true, 5, true},
        {"progress of an unknown achievement", false, "nobody", 100, false, 5, true},
        {"a negative progress", false, "unlock", -1, false, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = c.increment ? Increment(c.id, static_cast<int>(c.amount)) : Report(c.id, c.amount);
        EXPECT_EQ(ok, c.ok);
        auto steps = GameServices::Achievement("steps");
        ASSERT_TRUE(steps.has_value());
        EXPECT_EQ(steps->currentSteps, c.steps);
        EXPECT_EQ(steps->completed, c.stepsCompleted);
        // The percentage follows from the steps: 4 of 5 gives 80.
        EXPECT_DOUBLE_EQ(steps->percentCompleted, 100.0 * c.steps / 5);
    }
    // The refused rows aimed at "unlock" must not have completed it. It has no steps to show
    // partial progress, so 99.5 is accepted below but leaves it locked.
    EXPECT_FALSE(GameServices::Achievement("unlock")->completed);
    EXPECT_TRUE(Report("unlock", 99.5));
    EXPECT_FALSE(GameServices::Achievement("unlock")->completed) << "only 100 unlocks";
    EXPECT_TRUE(Report("unlock", 100));

    std::vector<AchievementState> loaded;
    // The list is copied out of the callback, so its content can be checked after the frame.
    GameServices::LoadAchievements([&](Status s, const std::vector<AchievementState>& list) {
        EXPECT_EQ(s, Status::Success);
        loaded = list;
    });
    Frames();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].id, "unlock");
    EXPECT_TRUE(loaded[0].completed);
    EXPECT_DOUBLE_EQ(loaded[0].percentCompleted, 100.0);
    EXPECT_EQ(loaded[1].id, "steps");
    EXPECT_TRUE(loaded[1].completed);
    EXPECT_EQ(loaded[1].totalSteps, 5);
}

// A percentage is converted to steps of the total: 40 percent of 5 is 2, and 100 percent gives all
// 5. Further steps answer true but leave the count at 5, so a caller need not check for completion
// first.
TEST_F(GameServicesTest, AProgressOf100CompletesAnIncrementalAchievement) {
    ASSERT_EQ(SignIn(), Status::Success);
    EXPECT_TRUE(Report("steps", 40));
    EXPECT_EQ(GameServices::Achievement("steps")->currentSteps, 2);
    EXPECT_TRUE(Report("steps", 100));
    EXPECT_TRUE(GameServices::Achievement("steps")->completed);
    EXPECT_EQ(GameServices::Achievement("steps")->currentSteps, 5);
    EXPECT_TRUE(Increment("steps", 1)) << "stepping a completed achievement is accepted";
    EXPECT_EQ(GameServices::Achievement("steps")->currentSteps, 5);
}

// Requests made while signed out are still answered at the next frame, with a failure, so callers
// waiting for a callback are not left hanging.
TEST_F(GameServicesTest, SignedOutRequestsFailAndChangeNothing) {
    std::vector<bool> answers;
    std::optional<Status> loadStatus;
    GameServices::ReportProgress("unlock", 100, [&](bool ok) { answers.push_back(ok); });
    GameServices::IncrementAchievement("steps", 1, [&](bool ok) { answers.push_back(ok); });
    GameServices::ReportScore("board", 10, [&](bool ok) { answers.push_back(ok); });
    GameServices::LoadAchievements([&](Status s, const std::vector<AchievementState>&) { loadStatus = s; });
    Frames();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    // Loading answers with a status and can name the reason, where the bool answers above only say
    // false.
    EXPECT_EQ(loadStatus, Status::SignInRequired);
    EXPECT_FALSE(GameServices::Achievement("unlock")->completed);
    EXPECT_EQ(GameServices::Achievement("steps")->currentSteps, 0);
    EXPECT_TRUE(GameServices::Scores("board").empty());
    // Not even an empty file may be written for a refused request.
    EXPECT_FALSE(fs::exists(folder() / "achievements.json"));
}

// Scores form a log, not a table of best results: equal values stay as separate entries and the
// order of reporting is kept, also across players and runs.
TEST_F(GameServicesTest, EveryScoreIsKeptWithItsPlayer) {
    ASSERT_EQ(SignIn(), Status::Success);
    std::vector<bool> answers;
    // 300 appears twice to catch merging, and 2^40 does not fit in 32 bits, so a narrower type on
    // the way to the file and back would show.
    for (int64_t score : std::vector<int64_t>{300, 100, 300, int64_t{1} << 40})
        GameServices::ReportScore("board", score, [&](bool ok) { answers.push_back(ok); });
    GameServices::ReportScore("other board", 5, [&](bool ok) { answers.push_back(ok); });
    Frames();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true, false}));
    GameServices::SignOut("rival");
    ASSERT_EQ(SignIn(), Status::Success);
    // A request without a callback is allowed and still takes effect.
    GameServices::ReportScore("board", 50, nullptr);
    Frames();

    Restart();
    // Nobody has signed in since the restart, so reading the stored scores does not depend on a
    // player.
    auto scores = GameServices::Scores("board");
    ASSERT_EQ(scores.size(), 5u);
    std::vector<int64_t> values;
    for (auto& e : scores) values.push_back(e.score);
    EXPECT_EQ(values, (std::vector<int64_t>{300, 100, 300, int64_t{1} << 40, 50}));
    EXPECT_EQ(scores[0].playerId, GameServices::kDefaultPlayerId);
    EXPECT_EQ(scores[4].playerId, "rival");
}

// Lets two players take turns in one data folder. The first reaches 3 steps and the unlock,
// "rival" reaches 1 step, and each must find its own numbers again after the restart.
TEST_F(GameServicesTest, ProgressIsKeptPerPlayerAcrossRuns) {
    ASSERT_EQ(SignIn(), Status::Success);
    EXPECT_TRUE(Increment("steps", 3));
    EXPECT_TRUE(Report("unlock", 100));
    GameServices::SignOut("rival");
    ASSERT_EQ(SignIn(), Status::Success);
    EXPECT_EQ(GameServices::Achievement("steps")->currentSteps, 0) << "another player has its own progress";
    EXPECT_TRUE(Increment("steps", 1));

    Restart();
    ASSERT_EQ(SignIn(false), Status::Success);
    EXPECT_EQ(GameServices::PlayerId(), "rival");
    EXPECT_EQ(GameServices::Achievement("steps")->currentSteps, 1);
    // Signing out with the first player's id makes the next interactive sign-in return to that
    // player.
    GameServices::SignOut(std::string(GameServices::kDefaultPlayerId));
    ASSERT_EQ(SignIn(), Status::Success);
    EXPECT_EQ(GameServices::Achievement("steps")->currentSteps, 3);
    EXPECT_TRUE(GameServices::Achievement("unlock")->completed);
    // Finished writes must leave no temporary file beside the real one.
    for (const char* f : {"account.json", "achievements.json", "leaderboards.json"})
        EXPECT_FALSE(fs::exists(folder() / (std::string(f) + ".tmp"))) << f;
}

// Each of the three files is read on its own, so damage to the achievements costs only the
// achievements. The unreadable file is moved away rather than deleted or overwritten, which leaves
// its content available for recovery.
TEST_F(GameServicesTest, ADamagedFileIsSetAsideAndTheOthersStillRead) {
    ASSERT_EQ(SignIn(), Status::Success);
    EXPECT_TRUE(Increment("steps", 2));
    GameServices::ReportScore("board", 42, nullptr);
    Frames();

    // The contents fail at different levels: the first is not valid JSON, the second has a string
    // where a number belongs, and the third parses but is not an object.
    struct Case {
        const char* what;
        const char* content;
    } cases[] = {
        {"truncated", "{\"desktop-player\": {\"steps\": {\"steps\": 2,"},
        {"wrong types", "{\"desktop-player\": {\"steps\": {\"steps\": \"two\", \"completed\": false}}}"},
        {"not an object", "[1, 2]"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is replaced before the restart, because the service has to read it afresh to
        // notice the damage.
        WriteFile(folder() / "achievements.json", c.content);
        Restart();
        // Starts ahead of the sign-in so that it catches the report wherever the file is first
        // read, and exactly one error is expected for it.
        LogCapture log;
        ASSERT_EQ(SignIn(false), Status::Success) << "the account file is still read";
        EXPECT_EQ(GameServices::Achievement("steps")->currentSteps, 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // Earlier copies stay in the folder, so the number rises with each case: the three copies
        // end in 1, 2 and 3, and none replaces another.
        fs::path aside = folder() / ("achievements.json.damaged-" + std::to_string(++n));
        ASSERT_TRUE(fs::exists(aside)) << "the damaged file is kept";
        EXPECT_EQ(ReadFile(aside), c.content);
        EXPECT_FALSE(fs::exists(folder() / "achievements.json"));
        ASSERT_EQ(GameServices::Scores("board").size(), 1u);
    }
    // After the damage, counting starts from zero and a fresh file is written: the stored value is
    // 1, not the earlier 2 plus 1.
    EXPECT_TRUE(Increment("steps", 1));
    auto stored = nlohmann::json::parse(ReadFile(folder() / "achievements.json"));
    EXPECT_EQ(stored["desktop-player"]["steps"]["steps"], 1);
}

// A write cut short by a crash leaves its temporary file; the next run that reads the file removes it,
// so that crashes never pile files up in the player's folder.
TEST_F(GameServicesTest, LeftoversOfInterruptedWritesGoWhenTheFileIsRead) {
    ASSERT_EQ(SignIn(), Status::Success);
    // No game has been saved yet, so the folder has to be made for the leftover that goes into it.
    fs::create_directories(folder() / "SavedGames");
    const char* leftovers[] = {"account.json.tmp-41-0", "achievements.json.tmp-41-1",
                               "SavedGames/Autosave_V2.tmp-41-2"};
    for (const char* name : leftovers) WriteFile(folder() / name, "half a wri");
    // Has the same ending as the others but belongs to no file of the service, so a clean-up that
    // matched the ending alone would wrongly take it.
    WriteFile(folder() / "notes.json.tmp-41-3", "not ours");
    Restart();
    // This sign-in and the opening and reading of the saved game below are the calls that have to
    // bring about all three removals.
    ASSERT_EQ(SignIn(false), Status::Success);
    std::optional<SavedGameMetadata> opened;
    GameServices::OpenSavedGame("Autosave_V2", [&](Status, const SavedGameMetadata& f) { opened = f; });
    Frames();
    ASSERT_TRUE(opened);
    // Only the side effect on the folder matters here, so no callback is passed.
    GameServices::ReadSavedGame(*opened, nullptr);
    Frames();
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(folder() / name)) << name;
    EXPECT_TRUE(fs::exists(folder() / "notes.json.tmp-41-3")) << "only the temporaries of its own files";
}

// Bad entries do not spoil good ones: loading returns false to signal that something was wrong,
// but the valid achievements and the leaderboard can be used afterwards.
TEST_F(GameServicesTest, ConfigurationFileEntriesAreCheckedOneByOne) {
    UseOwnContent();
    WriteContent("services/game_services.json", R"({
        "achievements": [
            {"name": "first", "id": "a.one"},
            {"id": "a.many", "totalSteps": 3},
            {"id": "a.bad", "totalSteps": -1},
            {"totalSteps": 2},
            {"id": "a.half", "totalSteps": 2.5}
        ],
        "leaderboards": [{"id": "lb.main"}, {"name": "nameless"}]
    })");
    WriteContent("services/broken.json", "{\"achievements\": [");
    // Drops the fixture's own configuration, so what works below must come from the file.
    GameServices::Reset();
    {
        LogCapture log;
        EXPECT_FALSE(GameServices::LoadConfiguration());
        // The four are the negative total, the achievement without an id, the fractional total and
        // the leaderboard without an id. A missing name or a missing total is no error.
        EXPECT_EQ(log.Count(LogLevel::Error), 4) << "each bad entry is reported";
    }
    ASSERT_EQ(SignIn(), Status::Success);
    EXPECT_TRUE(Report("a.one", 100));
    EXPECT_TRUE(Increment("a.many", 3));
    EXPECT_TRUE(GameServices::Achievement("a.many")->completed);
    EXPECT_FALSE(GameServices::Achievement("a.bad").has_value());
    EXPECT_FALSE(GameServices::Achievement("a.half").has_value());
    GameServices::ReportScore("lb.main", 1, nullptr);
    Frames();
    EXPECT_EQ(GameServices::Scores("lb.main").size(), 1u);

    // Without this reset "a.one" could still be known from the first file, and the last check
    // would say nothing about the broken one.
    GameServices::Reset();
    EXPECT_FALSE(GameServices::LoadConfiguration("services/broken.json"));
    EXPECT_FALSE(GameServices::Achievement("a.one").has_value());
}

// Separate captures divide the log into stretches, so each check sees only the lines of its own
// step.
TEST_F(GameServicesTest, DebugLoggingAndTheDesktopScreens) {
    {
        LogCapture log;
        ASSERT_EQ(SignIn(), Status::Success);
        EXPECT_TRUE(log.Lines().empty()) << "quiet unless the service's debug logging is on";
    }
    GameServices::SetDebugLogEnabled(true);
    {
        LogCapture log;
        EXPECT_TRUE(Increment("steps", 2));
        // With debug logging on, a request leaves one line when it is made and another with its
        // result when it is answered. The helper steps a frame, so both are present.
        EXPECT_TRUE(log.Contains("GameServices: IncrementAchievement steps by 2 requested"));
        EXPECT_TRUE(log.Contains("GameServices: IncrementAchievement steps: Success"));
    }
    GameServices::SetDebugLogEnabled(false);
    // Debug logging is off again, so the two lines counted below come from the screens themselves,
    // one for each.
    LogCapture log;
    GameServices::ShowAchievementsUI();
    GameServices::ShowLeaderboardUI("board");
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(GameServices::PendingAnswers(), 0u) << "the screens answer nothing";
}

// Saved games: files of the data folder, written when asked, answered later.
TEST_F(GameServicesTest, SavedGamesAreFilesAnsweredLater) {
    ASSERT_EQ(SignIn(), Status::Success);
    std::optional<SavedGameMetadata> opened;
    GameServices::OpenSavedGame("Autosave_V2", [&](Status st, const SavedGameMetadata& f) {
        EXPECT_EQ(st, Status::Success);
        opened = f;
    });
    EXPECT_FALSE(opened);
    Frames();
    ASSERT_TRUE(opened);
    // Opening a name that has no file succeeds and is marked as new; it is not an error.
    EXPECT_TRUE(opened->isNew);
    std::optional<Status> committed;
    // The zero byte in the middle shows that the data is treated as bytes with a length, not as
    // text that ends at the first zero.
    GameServices::CommitSavedGame(*opened, "first", std::string("a\0b", 3),
                                  [&](Status st) { committed = st; });
    // Checked before any frame runs. Unlike a sign-in, whose effect comes with its answer, a
    // commit is on disk when the call returns and only its answer waits.
    EXPECT_EQ(*GameServices::SavedGameBytes("Autosave_V2"), std::string("a\0b", 3)) << "written when asked";
    EXPECT_TRUE(fs::exists(dir / "GameServices" / "SavedGames" / "Autosave_V2"));
    Frames();
    EXPECT_EQ(committed, Status::Success);

    // A read asked before signing out still answers: the caller must tell that it is stale.
    std::optional<std::string> bytes;
    GameServices::ReadSavedGame(*opened, [&](Status st, const std::string& b) { bytes = b; });
    // The sign-out falls between the request and its delivery, and the pending read is neither
    // cancelled nor turned into an error.
    GameServices::SignOut();
    Frames();
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    std::optional<Status> refused;
    GameServices::OpenSavedGame("Autosave_V2", [&](Status st, const SavedGameMetadata&) { refused = st; });
    Frames();
    EXPECT_EQ(refused, Status::SignInRequired);

    ASSERT_EQ(SignIn(), Status::Success);
    // Makes the next open report a conflict. The metadata then carries the competing content
    // "other" next to the stored description, and it is up to the caller to resolve it.
    GameServices::ScriptSavedGameConflict("Autosave_V2", "other");
    // Cleared so that the result of the first open cannot pass for an answer to this one.
    opened.reset();
    GameServices::OpenSavedGame("Autosave_V2", [&](Status, const SavedGameMetadata& f) { opened = f; });
    Frames();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->isNew);
    EXPECT_EQ(opened->description, "first");
    EXPECT_EQ(opened->conflict, "other");

    // The name becomes a file name, so names that are empty, climb out of the folder, contain a
    // separator, start with a dot or contain a blank are refused. The refusal comes as an ordinary
    // answer at the next frame.
    for (const char* bad : {"", "../prefs", "a/b", ".hidden", "x y"}) {
        std::optional<Status> st;
        GameServices::OpenSavedGame(bad, [&](Status s2, const SavedGameMetadata&) { st = s2; });
        Frames();
        EXPECT_EQ(st, Status::InvalidArgument) << bad;
    }
}

// A remembered id takes the place of an earlier interactive sign-in: the silent sign-in succeeds
// although this data folder has seen none.
TEST_F(GameServicesTest, RememberedPlayerSignsInSilentlyAndIsNeverLogged) {
    // "0" is refused because it is the id that stands for nobody signed in.
    EXPECT_FALSE(GameServices::RememberPlayer("0"));
    EXPECT_FALSE(GameServices::RememberPlayer(""));
    EXPECT_FALSE(GameServices::RememberPlayer("with space"));
    ASSERT_TRUE(GameServices::RememberPlayer("player-77"));
    // Needed for the check to mean anything, since the service is quiet otherwise. With logging
    // on, the sign-in writes its lines, and none of them may contain the player's id.
    GameServices::SetDebugLogEnabled(true);
    engine::LogCapture log;
    std::optional<Status> st;
    GameServices::SignInSilently([&](Status s2) { st = s2; });
    Frames();
    GameServices::SetDebugLogEnabled(false);
    EXPECT_EQ(st, Status::Success);
    EXPECT_EQ(GameServices::PlayerId(), "player-77");
    for (const auto& [level, line] : log.Lines())
        EXPECT_EQ(line.find("player-77"), std::string::npos) << line;
}

}  // namespace
