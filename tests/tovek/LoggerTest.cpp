/*
 * Tests two stages of logging: a static mode that filters what LoggerTovek passes to the engine
 * log, and a recorder that listens to that log and keeps the latest 50 entries. The mode test
 * captures the engine's lines and counts them per mode. The recorder tests share a fixture whose
 * world holds the recorder; they log through the engine directly, so the mode plays no part.
 * Nothing is recorded before Initialize.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tovek/Debugging/EngineLogRecorder.h"
#include "tovek/Debugging/LoggerTovek.h"

using namespace engine;
using Tovek::Debugging::EngineLogRecorder;
using Tovek::Debugging::LogEntry;
using Tovek::Debugging::LoggerTovek;
using Tovek::Debugging::LogType;

namespace {
// The mode is static and outlives a test, so leaving the scope puts it back to Disabled, even on
// an early return. Otherwise a later check of the starting mode would depend on which tests ran
// before.
struct ModeGuard {
    ~ModeGuard() { LoggerTovek::SetCurrentMode(LoggerTovek::Mode::Disabled); }
};
}  // namespace

TEST(LoggerTovekTest, ModeDecidesWhichLinesAreWritten) {
    ModeGuard guard;
    struct Case {
        LoggerTovek::Mode mode;
        int normalLines;   // of Log, LogWarning, LogError not marked verbose-only
        int verboseLines;  // of the same three marked verbose-only
    };
    const Case cases[] = {
        {LoggerTovek::Mode::Disabled, 0, 0},
        {LoggerTovek::Mode::Normal, 3, 0},
        {LoggerTovek::Mode::Verbose, 3, 3},
    };
    EXPECT_EQ(LoggerTovek::CurrentMode(), LoggerTovek::Mode::Disabled) << "disabled at start";
    for (const Case& c : cases) {
        LoggerTovek::SetCurrentMode(c.mode);
        // Created anew for each mode, after the switch, so the counts below hold only this mode's
        // lines.
        LogCapture log;
        LoggerTovek::Log("n: info");
        LoggerTovek::LogWarning("n: warning");
        LoggerTovek::LogError("n: error");
        LoggerTovek::Log("v: info", true);
        LoggerTovek::LogWarning("v: warning", true);
        LoggerTovek::LogError("v: error", true);
        int normal = 0, verbose = 0;
        // The first character tells the two groups apart, which works because the logger adds no
        // prefix.
        for (auto& [level, line] : log.Lines()) (line[0] == 'n' ? normal : verbose)++;
        EXPECT_EQ(normal, c.normalLines) << static_cast<int>(c.mode);
        EXPECT_EQ(verbose, c.verboseLines) << static_cast<int>(c.mode);
        // Disabled leaves Lines() empty, so indexing it would be out of bounds. In the other modes
        // the three normal lines come first, in the order they were logged.
        if (c.normalLines) {
            EXPECT_EQ(log.Lines()[0], std::make_pair(LogLevel::Info, std::string("n: info"))) << "no prefix";
            EXPECT_EQ(log.Lines()[1].first, LogLevel::Warning);
            EXPECT_EQ(log.Lines()[2].first, LogLevel::Error);
        }
    }
}

class EngineLogRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Quiet mode still lets messages reach the recorder. It is static, so TearDown has to lift
        // it for the tests that follow.
        Log::SetQuiet(true);
        recorder = EngineLogRecorder::Instance();
    }
    void TearDown() override { Log::SetQuiet(false); }
    World world;
    // Not owned: it lives on an object in world. Once that object is destroyed, as in the last
    // test, this pointer must not be used.
    EngineLogRecorder* recorder = nullptr;
};

TEST_F(EngineLogRecorderTest, RecordsOnlyAfterInitializeAndKeepsTheLatestFifty) {
    Log::Info("before");
    recorder->Initialize();
    // With a second subscription each message would be stored twice, and the 51 messages below
    // would leave m27 at the front instead of m2.
    recorder->Initialize();  // one subscription only
    EXPECT_TRUE(recorder->Entries().empty());
    for (int i = 1; i <= 51; ++i) Log::Info("m" + std::to_string(i));
    auto entries = recorder->Entries();
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_EQ(entries.front().LogString, "m2") << "the 51st message removes the first";
    EXPECT_EQ(entries.back().LogString, "m51");
    Log::Warning("w");
    EXPECT_EQ(recorder->Entries().back().Type, LogType::Warning);
}

// Threads log at once while the main thread reads. Afterwards exactly 50 entries remain, each one whole
// message, and they are the latest: of each thread's messages, only an unbroken run of its last ones.
TEST_F(EngineLogRecorderTest, KeepsTheLatestFiftyWholeWhileThreadsLog) {
    constexpr int kThreads = 4, kPerThread = 500;
    // The text depends only on thread and i, so the check below can rebuild it from the parsed
    // numbers. Lengths vary from 20 to 319 fill letters: thread 1, i 3 gives "t1-3:" and 20 + 111
    // = 131 times 'b'.
    auto message = [](int thread, int i) {
        return "t" + std::to_string(thread) + "-" + std::to_string(i) + ":" +
               std::string(20 + (i * 37) % 300, static_cast<char>('a' + thread));
    };
    recorder->Initialize();
    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it. message can be captured by
    // reference, as the threads are joined before it goes out of scope.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &message] {
            for (int i = 0; i < kPerThread; ++i) Log::Info(message(t, i));
        });
    // The results are dropped: these reads exist only to overlap with the writers.
    for (int i = 0; i < 200; ++i) (void)recorder->Entries();
    // Joining first makes the next read final. It is also required before the vector is destroyed,
    // since destroying a joinable std::thread ends the program.
    for (auto& t : threads) t.join();

    auto entries = recorder->Entries();
    ASSERT_EQ(entries.size(), 50u);
    std::vector<std::vector<int>> kept(kThreads);
    for (const auto& e : entries) {
        int thread = -1, i = -1;
        ASSERT_EQ(std::sscanf(e.LogString.c_str(), "t%d-%d:", &thread, &i), 2) << e.LogString;
        ASSERT_TRUE(thread >= 0 && thread < kThreads && i >= 0 && i < kPerThread) << e.LogString;
        EXPECT_EQ(e.LogString, message(thread, i)) << "an entry torn by another thread";
        EXPECT_EQ(e.Type, LogType::Log);
        kept[thread].push_back(i);
    }
    for (int t = 0; t < kThreads; ++t) {
        // If a thread kept 12 messages, they must be 488 to 499 in that order. A gap, a swap or a
        // missing last message breaks the sequence.
        for (size_t k = 0; k < kept[t].size(); ++k)
            EXPECT_EQ(kept[t][k], kPerThread - static_cast<int>(kept[t].size()) + static_cast<int>(k))
                << "thread " << t << ": its kept messages are not its latest, in order";
    }
}

TEST_F(EngineLogRecorderTest, DistinctKeepsFirstOfEqualEntriesAndTheTextIsBackToBack) {
    std::vector<LogEntry> entries{
        {"a", "at x\n", LogType::Log}, {"a", "at x\n", LogType::Log}, {"a", "at x\n", LogType::Error},
        {"b", "", LogType::Log},       {"a", "at y\n", LogType::Log},
    };
    auto distinct = EngineLogRecorder::Distinct(entries);
    // Only the second entry repeats an earlier one in all three fields. The last shares its
    // message and type with the first but differs in the second text, so it stays.
    ASSERT_EQ(distinct.size(), 4u);
    EXPECT_EQ(distinct[1].Type, LogType::Error) << "same text, other type: kept";
    EXPECT_EQ(distinct[2].LogString, "b");
    EXPECT_EQ(recorder->BuildText({entries[0], entries[3]}), "a at x\nb ");
}

TEST_F(EngineLogRecorderTest, ADestroyedRecorderStopsListening) {
    recorder->Initialize();
    world.DestroyImmediate(&recorder->gameObject());
    Log::Info("after");  // must not reach the destroyed component
    // The old pointer is dead, so the recorder is asked for again. The lookup must yield a new,
    // empty one rather than the destroyed one.
    EngineLogRecorder* fresh = EngineLogRecorder::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Entries().empty());
}
