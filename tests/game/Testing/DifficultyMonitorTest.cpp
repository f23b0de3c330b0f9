/*
 * Checks the game record that VersionDifficultyMonitor keeps on disk for each version, and the
 * rate arithmetic of FrameRateSample. The fixture builds a world with one monitor, a test hands it
 * finished games, and the outcome is read from the sandbox directory, the record in memory or the
 * printed report. Calling Start again within a test stands for another launch: the world is
 * replaced while the directory stays, so the new monitor has the earlier file to read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Clipboard.h"
#include "game/Services/Monitoring/FrameRateSample.h"
#include "game/Testing/VersionDifficultyMonitor.h"
#include "game/Testing/VersionDifficultyMonitoring.h"
#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class DifficultyMonitorTest : public testsupport::Sandbox {
protected:
    // The version must be set before a monitor starts, and it must agree with the name spelled out
    // in File(); changing one alone makes the tests look for the wrong file.
    void SetUp() override { engine::Application::SetVersion("1.4.2"); }
    void TearDown() override { world.reset(); }

    // Dropping the old world first keeps two monitors from existing side by side. The single step
    // gives the component its first frame before a test uses it. The pointer is good only until
    // the next Start or TearDown, so callers take the new one.
    VersionDifficultyMonitor* Start() {
        world.reset();
        world = std::make_unique<engine::World>();
        auto* m = world->CreateObject("Monitor")->AddComponent<VersionDifficultyMonitor>();
        world->Step(1.0f / 60.0f);
        return m;
    }
    fs::path File() const { return dir / "DifficultyMonitoring_Version_1_4_2"; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::unique_ptr<engine::World> world;
};

}  // namespace

TEST(DifficultyMonitorFile, OneFilePerVersion) {
    EXPECT_EQ(VersionDifficultyMonitor::FileNameFor("1.4.2"), "DifficultyMonitoring_Version_1_4_2");
    EXPECT_EQ(VersionDifficultyMonitor::FileNameFor("2.0"), "DifficultyMonitoring_Version_2_0");
}

// Games are grouped by jellyfish in the order each first finished one, the three lists in step; the file
// is rewritten after every game and read back by the next start.
TEST_F(DifficultyMonitorTest, RecordsGamesByJellyfishAcrossStarts) {
    VersionDifficultyMonitor* m = Start();
    EXPECT_FALSE(fs::exists(File())) << "the first game makes the file";
    m->SaveNewPointsAndStarsPerMinute("Kirimiru", 10, 5, 60.0f);
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_EQ(
        json::parse(Read(File())),
        json::parse(R"({"JellyfishesPerformancePerMinute":[{"JellyfishName":"Kirimiru","PointsPerGame":[10],
                              "StarsPerGame":[5],"DurationPerGame":[60.0]}]})"));
    // The comparison above goes through the parser, which ignores layout, so the single-line form
    // needs its own check.
    EXPECT_EQ(Read(File()).find('\n'), std::string::npos) << "compact";
    m->SaveNewPointsAndStarsPerMinute("Karumoana", 3, -2, 30.5f);

    // The second Kirimiru game must join the entry read back from disk, leaving Karumoana second,
    // rather than open a third entry.
    m = Start();
    m->SaveNewPointsAndStarsPerMinute("Kirimiru", 7, 1, 20.0f);
    EXPECT_EQ(json::parse(Read(File())), json::parse(R"({"JellyfishesPerformancePerMinute":[
        {"JellyfishName":"Kirimiru","PointsPerGame":[10,7],"StarsPerGame":[5,1],"DurationPerGame":[60.0,20.0]},
        {"JellyfishName":"Karumoana","PointsPerGame":[3],"StarsPerGame":[-2],"DurationPerGame":[30.5]}]})"));
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << "no temporary file is left";

    // Rates come from totals, not from the mean of each game's rate: 17 points in 80 s give 12.75
    // a minute, whereas averaging 10 and 21 a minute would give 15.5. Likewise 6 stars in 80 s
    // give 4.5.
    std::string report = m->PrintVersionDifficultyMonitoring();
    EXPECT_EQ(engine::Clipboard::GetText(), report);
    EXPECT_NE(
        report.find("- Kirimiru (2 entries):\nAverage score: 8.5 (min: 7 max: 10)\nAverage stars: 3 (min: 1 "
                    "max: 5)\nAverage game duration (s) 40 (min: 20 max: 60)\n12.75 points/minute\n4.5 "
                    "stars/minute"),
        std::string::npos)
        << report;
}

// A file that cannot be understood is set aside, never overwritten, and recording starts afresh.
TEST_F(DifficultyMonitorTest, DamagedFilesAreSetAside) {
    // Three ways to be damaged: no JSON at all, lists that are out of step (two points but one
    // star), and valid JSON with a string where the list belongs.
    const char* damaged[] = {
        "not json",
        R"({"JellyfishesPerformancePerMinute":[{"JellyfishName":"K","PointsPerGame":[1,2],"StarsPerGame":[1],
            "DurationPerGame":[1.0]}]})",
        R"({"JellyfishesPerformancePerMinute":"nothing"})",
    };
    for (const char* text : damaged) {
        // The previous round leaves a new record and a set-aside copy behind; without this
        // clearing, the search below could meet the old copy.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        std::ofstream(File()) << text;
        engine::LogCapture log;
        VersionDifficultyMonitor* m = Start();
        ASSERT_NE(m->Record(), nullptr) << text;
        EXPECT_TRUE(m->Record()->JellyfishesPerformancePerMinute.empty()) << text;
        EXPECT_FALSE(fs::exists(File())) << text;
        bool kept = false;
        // The copy is found by prefix, so whatever follows ".damaged" is left open, but its
        // content must equal the original text.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("DifficultyMonitoring_Version_1_4_2.damaged", 0) == 0)
                kept = Read(e.path()) == text;
        EXPECT_TRUE(kept) << text;
        EXPECT_GT(log.Count(engine::LogLevel::Error), 0) << text;
        m->SaveNewPointsAndStarsPerMinute("Kirimiru", 1, 1, 1.0f);
        EXPECT_TRUE(fs::exists(File())) << text;
    }
}

// A file that cannot be read at all (here a folder in its place) records nothing and is left alone.
TEST_F(DifficultyMonitorTest, AnUnreadableFileRecordsNothing) {
    // A folder with the record's name exists yet cannot be read as text, which differs from both a
    // missing and a damaged file: the record stays null and saving must cope with that.
    fs::create_directories(File());
    VersionDifficultyMonitor* m = Start();
    EXPECT_EQ(m->Record(), nullptr);
    m->SaveNewPointsAndStarsPerMinute("Kirimiru", 1, 1, 1.0f);
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_EQ(m->PrintVersionDifficultyMonitoring(), "VersionDifficultyMonitoring:");
}

// Games of no duration give rates of 0 rather than a division by zero.
TEST_F(DifficultyMonitorTest, ZeroDurationsGiveZeroRates) {
    VersionDifficultyMonitor* m = Start();
    m->SaveNewPointsAndStarsPerMinute("Kirimiru", 4, 2, 0.0f);
    std::string report = m->PrintVersionDifficultyMonitoring();
    EXPECT_NE(report.find("\n0 points/minute\n0 stars/minute"), std::string::npos) << report;
}

TEST(FrameRate, AZeroIntervalGivesZero) {
    struct Case {
        uint64_t frames;
        double seconds;
        float rate;
    };
    // 30 frames in half a second make 60 a second; an interval of zero or less gives 0 instead of
    // an infinite or negative rate.
    const Case cases[] = {{30, 0.5, 60.0f}, {0, 0.5, 0.0f}, {10, 0.0, 0.0f}, {10, -1.0, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FrameRateSample::RateOf(c.frames, c.seconds), c.rate) << c.seconds;
    // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
    EXPECT_EQ(FrameRateSample::Round(2.5f), 2);
    EXPECT_EQ(FrameRateSample::Round(3.5f), 4);
}

// A write cut off by a kill leaves its temporary beside the file: the next start removes it, and only it.
TEST_F(DifficultyMonitorTest, TheNextStartRemovesTemporariesOfWritesCutOff) {
    // The two names differ only in the version, so a cleanup that matched on ".tmp" alone would
    // wrongly take the second as well.
    const fs::path stale = dir / "DifficultyMonitoring_Version_1_4_2.tmp-4242-1",
                   other = dir / "DifficultyMonitoring_Version_1_3_0.tmp-4242-1";
    std::ofstream(stale) << "{\"Jellyfish";
    std::ofstream(other) << "{}";
    Start();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other)) << "another version's file is none of its business";
}
