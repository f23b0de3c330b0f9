#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/audio/SoundManifest.h"
#include "engine/audio/WavFile.h"

// The real start-up chain (which writes the volume defaults), then the game scene with its music.
namespace {
// The game scene is up after about 3.3 s (see the start-up scenario); its main menu opens the controls
// 2.5 s later.
constexpr double kHatch = 6.5;
const std::string kSwipe = " swipe 0.5 0.3 0.5 0.7 0.15";

int PartsOf(const std::string& item) {
    engine::SoundManifest m;
    std::string error;
    std::vector<std::string> problems;
    if (!m.Load(std::string(DEEPLUME_BINARY_DIR) + "/sounds/sounds.json", error, problems)) return -1;
    for (const engine::SoundItem& i : m.items)
        if (i.name == item) return static_cast<int>(i.parts.size());
    return -1;
}
}  // namespace

TEST(MusicRun, StrokesPlayTheWanderPhrasesNoteByNoteAndTheRunCanBeHeard) {
    GameRun run;
    run.frames = static_cast<long long>((kHatch + 12.0) * 60);
    // The swim ends in the chunk drawn above the start chunk; this seed's draw is one without a mood zone
    // (a danger or escape zone would rightly change the music).
    run.seed = 4;
    const int strokes = 12;
    run.input.push_back(std::to_string(kHatch) + kSwipe);
    for (int i = 1; i <= strokes; ++i) run.input.push_back(std::to_string(kHatch + 0.8 * i) + kSwipe);
    std::string wav = (run.dataDir().parent_path() / "run.wav").string();
    ASSERT_EQ(run.Run({"--audio-out", wav}), 0) << run.log;
    ASSERT_TRUE(run.state.contains("MusicController")) << run.log;
    const auto& music = run.state["MusicController"];
    EXPECT_EQ(music["audioMood"], "wander");
    std::vector<std::string> notes = music["notesPlayed"];
    ASSERT_EQ(notes.size(), static_cast<size_t>(strokes)) << "one note per stroke after the hatching";

    // Phrase after phrase, each from its first note to its last, never the same one twice in a row.
    std::string phrase;
    int next = 0, length = 0, phrases = 0;
    for (const std::string& note : notes) {
        std::string item = note.substr(0, note.find(' '));
        int part = std::stoi(note.substr(note.find(' ') + 1));
        if (next == length) {
            EXPECT_NE(item, phrase) << note;
            EXPECT_EQ(item.rfind("Wander_", 0), 0u) << note;
            phrase = item, next = 0, length = PartsOf(item), ++phrases;
            ASSERT_GT(length, 1) << item;
        }
        EXPECT_EQ(item, phrase) << note;
        EXPECT_EQ(part, next++) << note;
    }
    EXPECT_GE(phrases, 2);

    engine::WavFile::Data d;
    std::string error;
    ASSERT_TRUE(engine::WavFile::Read16(wav, d, error)) << error;
    ASSERT_EQ(d.channels, 2);
    EXPECT_NEAR(d.samples.size() / 2.0 / d.sampleRate, run.frames / 60.0, 0.1);
    double sum = 0.0, peak = 0.0;
    for (float s : d.samples) sum += s * s, peak = std::max(peak, std::fabs(static_cast<double>(s)));
    double rms = std::sqrt(sum / d.samples.size());
    EXPECT_GT(rms, 0.01) << "the ocean, the hatching and the notes are heard";
    EXPECT_LT(peak, 0.99) << "nothing clips";
}

TEST(MusicRun, TheTitleMusicPlaysOnTheMainMenu) {
    GameRun run;
    run.frames = static_cast<long long>(11.0 * 60);  // the scene starts near 3.3 s; the title 5 s later
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("MusicController")) << run.log;
    EXPECT_EQ(run.state["MusicController"]["audioMood"], "unborn");
    EXPECT_EQ(run.state["MusicController"]["music"], "AM_Unborn");
}

TEST(MusicRun, NearTheWormsHideOutTheMoodTurnsToDanger) {
    GameRun run;
    run.scene = "OpenWaterTest";
    run.frames = 550;
    const std::string up = " swipe 0.5 0.3 0.5 0.7 0.15", left = " swipe 0.3 0.5 0.1 0.5 0.15";
    // The main menu opens the controls 2.5 s after the scene starts.
    run.input = {"3.5" + up, "4.3" + left, "5.1" + left, "5.9" + left, "6.7" + left, "7.5" + up, "8.3" + up};
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("MusicController")) << run.log;
    const auto& music = run.state["MusicController"];
    EXPECT_EQ(music["audioMood"], "danger");
    std::string phrase = music["selectedAudioItem"];
    EXPECT_EQ(phrase.rfind("Wander_", 0), 0u) << "a danger zone keeps the wandering phrase";
}
