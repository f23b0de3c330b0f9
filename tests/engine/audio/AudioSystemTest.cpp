/*
 * Tests the audio system of a World through SDL_mixer's channels, along with the manifest format
 * that names its sounds. SoundFolder writes tones and a manifest to disk; the fixture loads them
 * with SetSoundFolder and then opens the mixer before a test body runs. The tests play items by
 * name, read the channels back with Mix_Playing, Mix_Volume and Mix_GetChunk, and step the world,
 * whose clock decides when music ends. The recording tests also write a run to a WAV file and
 * measure its peaks. Tests outside the fixture cover runs with no open device and damaged
 * manifests.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundManifest.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

int CountLines(const LogCapture& log, std::string_view text) {
    int n = 0;
    // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
    for (const auto& [level, line] : log.Lines()) n += line.find(text) != std::string::npos;
    return n;
}

// A sound folder of its own: a few tones (long enough to still play when checked) and their manifest.
class SoundFolder {
public:
    fs::path dir;

    SoundFolder() {
        // Process id and test name keep the folders of tests running side by side apart. The name
        // comes from the running test, so a SoundFolder may only be built while a test runs;
        // elsewhere current_test_info() is null.
        dir = fs::temp_directory_path() / ("deeplume-audio-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Tone("n0.wav", 440.0f);
        Tone("n1.wav", 550.0f);
        Tone("n2.wav", 660.0f);
        Tone("boom.wav", 80.0f);
        Tone("theme.wav", 220.0f);
        SoundManifest m;
        // The entries are chosen to differ in one respect each. Note has three parts to cycle
        // through. Boom, Quiet and Drone share one file but differ in volume or looping. Theme
        // claims 1 s although its file holds 2 s, which shows whose length ends the music. Lost
        // names a file that is not written.
        m.items = {
            {"Note", "Music", 1.0f, false, {{"n0.wav", 2.0f}, {"n1.wav", 2.0f}, {"n2.wav", 2.0f}}},
            {"Boom", "SFX", 1.0f, false, {{"boom.wav", 2.0f}}},
            {"Quiet", "SFX", 0.5f, false, {{"boom.wav", 2.0f}}},
            {"Drone", "SFX", 1.0f, true, {{"boom.wav", 2.0f}}},
            {"Theme", "Music", 1.0f, false, {{"theme.wav", 1.0f}}},
            {"ThemeLoop", "Music", 1.0f, true, {{"theme.wav", 1.0f}}},
            {"Lost", "SFX", 1.0f, false, {{"missing.wav", 1.0f}}},
        };
        std::string error;
        EXPECT_TRUE(m.Save(dir / SoundManifest::kFileName, error)) << error;
    }
    ~SoundFolder() { fs::remove_all(dir); }

    void Tone(const char* file, float hz) {
        // Two seconds of mono sound, 88200 samples. The amplitude of 0.3 lets two tones add up to
        // 0.6 without clipping, and the recording tests rely on both figures.
        std::vector<float> s(44100 * 2);
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(2.0f * 3.14159265f * hz * i / 44100.0f);
        std::string error;
        EXPECT_TRUE(WavFile::WriteMono16(dir / file, s, 44100, error)) << error;
    }
};

class AudioSystemTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the world, with its audio system,
    // goes before the folder is deleted, and the reference below needs a finished world.
    SoundFolder folder;
    World world;
    AudioSystem& audio = world.System<AudioSystem>();

    void SetUp() override {
        // The ASSERTs end a failed SetUp at once, and the test body is then skipped instead of
        // playing without sounds or mixer.
        ASSERT_TRUE(audio.SetSoundFolder(folder.dir));
        ASSERT_TRUE(audio.Open(true));
    }
    void Frames(float seconds) {
        // Rounding matters because the float quotient may land just below a whole number, and
        // truncation would lose a frame. 0.9 s gives 54 steps and 0.2 s gives 12.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
    }
};

TEST_F(AudioSystemTest, ItemsPlayTheirPartsInTurn) {
    ASSERT_EQ(audio.PartCount("Note"), 3);
    std::vector<Mix_Chunk*> chunks;
    // One play more than there are parts: the indices must run 0, 1, 2, 0.
    for (int i = 0; i < 4; ++i) {
        AudioSystem::Played p = audio.Play("Note");
        EXPECT_EQ(p.part, i % 3);
        ASSERT_GE(p.channel, 1) << "effects never take the music channel";
        EXPECT_TRUE(Mix_Playing(p.channel));
        // The chunk tells which sound data the channel got, so the comparisons below prove that
        // the parts differ in content and not just in their reported index.
        chunks.push_back(Mix_GetChunk(p.channel));
    }
    EXPECT_NE(chunks[0], chunks[1]);
    EXPECT_NE(chunks[1], chunks[2]);
    EXPECT_EQ(chunks[3], chunks[0]) << "the fourth play starts the item over";
    EXPECT_EQ(audio.PartCount("Boom"), 1);
    EXPECT_EQ(audio.Play("Boom").part, 0);
    EXPECT_EQ(audio.Play("Boom").part, 0);
}

TEST_F(AudioSystemTest, CategoryVolumesScaleWhatPlaysAndWhatIsPlaying) {
    struct Case {
        const char* sound;
        float sfx, music, call;
        // The product of item, category and call volume times 128. Quiet has an item volume of
        // 0.5, so at SFX 0.5 it gives 0.5 * 0.5 * 128 = 32. The other category must not matter:
        // Boom at Music 0 and a call volume of 0.5 still gives 64.
        int expected;  // mixer volume, 0..128
    };
    const Case cases[] = {
        {"Boom", 1.0f, 1.0f, 1.0f, 128}, {"Boom", 0.5f, 1.0f, 1.0f, 64},  {"Quiet", 0.5f, 1.0f, 1.0f, 32},
        {"Boom", 1.0f, 0.0f, 0.5f, 64},  {"Note", 0.0f, 0.25f, 1.0f, 32}, {"Boom", 0.0f, 1.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        audio.SetCategoryVolume("SFX", c.sfx);
        audio.SetCategoryVolume("Music", c.music);
        AudioSystem::Played p = audio.Play(c.sound, c.call);
        ASSERT_GE(p.channel, 1);
        // A volume of -1 asks Mix_Volume for the current value and leaves it unchanged.
        EXPECT_EQ(Mix_Volume(p.channel, -1), c.expected)
            << c.sound << " sfx " << c.sfx << " music " << c.music;
    }
    audio.SetCategoryVolume("SFX", 1.0f);
    // Started at full volume, so the 32 below (0.25 * 128) can only come from the later category
    // change.
    AudioSystem::Played p = audio.Play("Boom");
    audio.SetCategoryVolume("SFX", 0.25f);
    EXPECT_EQ(Mix_Volume(p.channel, -1), 32) << "a change reaches the sound already playing";
    EXPECT_FLOAT_EQ(audio.CategoryVolume("SFX"), 0.25f);
    audio.SetMuted(true);
    EXPECT_EQ(Mix_Volume(p.channel, -1), 0);
}

TEST_F(AudioSystemTest, UnknownSoundsAreLoggedOnceAndSkipped) {
    // Opened after SetUp, so lines from loading the folder do not count.
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        AudioSystem::Played p = audio.Play("Nope");
        EXPECT_EQ(p.part, -1);
        EXPECT_EQ(p.channel, -1);
    }
    // These go through other entry points with the same unknown name, yet the count stays at one:
    // Play, PlayAt and PlayMusic share the memory of what was reported.
    audio.PlayAt("Nope", {1, 2, 0});
    audio.PlayMusic("Nope");
    EXPECT_EQ(CountLines(log, "\"Nope\""), 1);
    EXPECT_EQ(audio.PartCount("Nope"), 0);
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.Play("Other");
    EXPECT_EQ(CountLines(log, "\"Other\""), 1) << "each name once";
}

TEST_F(AudioSystemTest, AMissingFileIsReportedOnceAndItsItemStillCycles) {
    // Reported while loading (in SetUp); here it plays nothing, without further lines.
    LogCapture log;
    // The part index is 0 and not -1: the item is known and takes its turn, only the channel is
    // missing. An unknown name gives -1 for both.
    AudioSystem::Played p = audio.Play("Lost");
    EXPECT_EQ(p.part, 0);
    EXPECT_EQ(p.channel, -1);
    EXPECT_EQ(log.Lines().size(), 0u);
    // Loading the folder again reports the file again, so "once" holds per load and not for the
    // life of the system.
    LogCapture reload;
    audio.SetSoundFolder(folder.dir);
    EXPECT_EQ(CountLines(reload, "missing.wav"), 1);
}

TEST_F(AudioSystemTest, MusicPlaysOnItsChannelForItsLength) {
    audio.SetCategoryVolume("Music", 0.5f);
    audio.PlayMusic("Theme");
    EXPECT_TRUE(audio.IsMusicPlaying("Theme"));
    EXPECT_FALSE(audio.IsMusicPlaying("ThemeLoop"));
    EXPECT_TRUE(Mix_Playing(0));
    // Category volume 0.5 of 128. Channel 0 is the one the music uses.
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    audio.SetMusicMuted(true);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_TRUE(audio.IsMusicPlaying()) << "muted music still plays";
    audio.SetMusicMuted(false);
    // 54 frames come to 0.9 s, just short of the 1 s in the manifest; the 12 after them make 1.1
    // s. The file itself would play for 2 s, so the end comes from the manifest.
    Frames(0.9f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    Frames(0.2f);
    EXPECT_FALSE(audio.IsMusicPlaying()) << "ended by the manifest's length on the world's clock";
    EXPECT_EQ(audio.music(), "");

    // The third argument delays the start by 0.5 s. In the meantime music() already names the item
    // while IsMusicPlaying is false; 33 frames, 0.55 s, take it past the start.
    audio.PlayMusic("Theme", 1.0f, 0.5f);
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.music(), "Theme");
    Frames(0.55f);
    EXPECT_TRUE(audio.IsMusicPlaying("Theme"));

    // Replaces Theme while it plays. Three seconds are three times the item's length, so only
    // looping keeps it going until StopMusic.
    audio.PlayMusic("ThemeLoop");
    Frames(3.0f);
    EXPECT_TRUE(audio.IsMusicPlaying("ThemeLoop"));
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_FALSE(Mix_Playing(0));
}

TEST_F(AudioSystemTest, MusicClockStandsStillWhileTheApplicationIsPaused) {
    audio.PlayMusic("Theme");
    // The unpaused time is what counts: 0.5 + 0.4 = 0.9 s is still inside the 1 s item, and the
    // last 0.2 s end it. If the 2 s of pause counted, the music would be gone at the first check.
    Frames(0.5f);
    world.SetApplicationPaused(true);
    Frames(2.0f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    world.SetApplicationPaused(false);
    Frames(0.4f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    Frames(0.2f);
    EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(AudioSystemTest, DistantSoundsAreQuieterAndFarOnesUnheard) {
    struct Case {
        Vector3 at;
        int expected;  // -1: not played
    };
    // Full volume up to 4 units, nothing beyond 20, and the values between fit a straight line: at
    // 12 units (20 - 12) / 16 = 0.5 gives 64, at 16 units 0.25 gives 32. The first case lies 40
    // units from the listener in depth but 2 in the plane, so depth must not count.
    const Case cases[] = {{{2, 0, -50}, 128}, {{0, 12, 0}, 64}, {{-16, 0, 0}, 32}, {{30, 0, 0}, -1}};
    SceneObject* ear = world.CreateObject("Ear");
    ear->transform.SetPosition({10, 10, -10});
    audio.SetListener(ear);
    audio.SetDistanceRange(4.0f, 20.0f);
    for (const Case& c : cases) {
        AudioSystem::Played p = audio.PlayAt("Note", c.at + Vector3{10, 10, 0});
        EXPECT_GE(p.part, 0) << "the item advances even when unheard";
        if (c.expected < 0) {
            EXPECT_EQ(p.channel, -1);
        } else {
            ASSERT_GE(p.channel, 1);
            EXPECT_EQ(Mix_Volume(p.channel, -1), c.expected) << c.at.x << "," << c.at.y;
        }
    }
}

TEST_F(AudioSystemTest, StopEndsALoopingSound) {
    AudioSystem::Played drone = audio.Play("Drone");
    // Boom plays the same file as Drone, so Stop has to go by item name and not by sound data.
    AudioSystem::Played boom = audio.Play("Boom");
    Frames(0.1f);
    ASSERT_TRUE(Mix_Playing(drone.channel));
    audio.Stop("Drone");
    EXPECT_FALSE(Mix_Playing(drone.channel));
    EXPECT_TRUE(Mix_Playing(boom.channel));
    audio.PlayMusic("ThemeLoop");
    audio.StopAll();
    EXPECT_FALSE(Mix_Playing(boom.channel));
    EXPECT_TRUE(Mix_Playing(0)) << "StopAll leaves the music";
}

// --- the recording of a run ---

namespace {
// The loudest sample of one channel (0 left, 1 right) between two times of a recording.
float PeakBetween(const WavFile::Data& d, int channel, float from, float to) {
    float peak = 0.0f;
    // Times become frame numbers; the samples are interleaved left and right, so frame i sits at 2
    // * i and 2 * i + 1. From 0.1 s at 44100 Hz, reading starts at frame 4410, sample 8820. A span
    // past the end is cut short, and an empty one gives 0.
    auto a = static_cast<size_t>(from * d.sampleRate), b = static_cast<size_t>(to * d.sampleRate);
    for (size_t i = a; i < b && 2 * i + 1 < d.samples.size(); ++i)
        peak = std::max(peak, std::fabs(d.samples[2 * i + static_cast<size_t>(channel)]));
    return peak;
}
}  // namespace

TEST_F(AudioSystemTest, ARecordingMixesWhatPlayedWhenItPlayedAtItsVolumes) {
    audio.StartRecording();
    audio.SetCategoryVolume("Music", 0.0f);
    audio.Play("Note");   // muted by its category: unheard
    audio.Play("Quiet");  // an SFX at half volume, 2 s
    Frames(3.0f);
    // The first note ended at 2 s, so raising its category at 3 s brings nothing of it back.
    audio.SetCategoryVolume("Music", 1.0f);
    audio.Play("Note");  // 3 s to 5 s
    Frames(0.5f);
    world.SetApplicationPaused(true);  // the mixer stands still: the pause leaves no gap
    Frames(4.0f);
    world.SetApplicationPaused(false);
    Frames(0.5f);
    // Starts at 4 s of the recording, since the paused 4 s do not count, and overlaps the second
    // note for one second.
    AudioSystem::Played drone = audio.Play("Drone");  // loops until stopped at 5 s
    (void)drone;
    Frames(1.0f);
    audio.Stop("Drone");
    Frames(1.0f);

    fs::path file = folder.dir / "run.wav";
    std::string error;
    ASSERT_TRUE(audio.WriteRecording(file, error)) << error;
    WavFile::Data d;
    ASSERT_TRUE(WavFile::Read16(file, d, error)) << error;
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.sampleRate, 44100);
    // The sample count covers both channels, hence the division by 2. The unpaused steps add up to
    // 3 + 0.5 + 0.5 + 1 + 1 = 6 s.
    EXPECT_NEAR(static_cast<double>(d.samples.size()) / 2 / d.sampleRate, 6.0, 0.05)
        << "the pause is left out";
    // The measured spans keep 0.1 s away from each start and stop, so a change falling a frame
    // early or late does not disturb the peak.
    EXPECT_NEAR(PeakBetween(d, 0, 0.1f, 1.9f), 0.15f, 0.01f) << "half of the tone's 0.3";
    EXPECT_NEAR(PeakBetween(d, 1, 0.1f, 1.9f), 0.15f, 0.01f);
    EXPECT_LT(PeakBetween(d, 0, 2.1f, 2.9f), 0.001f) << "the muted note and the end of the first";
    EXPECT_NEAR(PeakBetween(d, 0, 3.1f, 3.9f), 0.3f, 0.01f);
    EXPECT_NEAR(PeakBetween(d, 0, 4.1f, 4.9f), 0.6f, 0.02f) << "the note and the drone together";
    EXPECT_NEAR(PeakBetween(d, 0, 5.1f, 5.9f), 0.0f, 0.001f) << "the note ended, the drone stopped";
}

TEST_F(AudioSystemTest, ARecordingFollowsTheMusicAndThePanning) {
    audio.StartRecording();
    audio.PlayMusic("ThemeLoop", 0.5f);
    audio.PlayAt("Boom", {-20, 0, 0});  // far to the left: unheard
    audio.SetListenerPosition({0, 0, 0});
    audio.SetDistanceRange(4.0f, 20.0f);
    // Ten units to the right is inside the range of 4 to 20, so it is heard, though quieter. Its
    // tone lasts 2 s and covers the whole run.
    audio.PlayAt("Boom", {10, 0, 0});
    Frames(1.0f);
    audio.SetMusicMuted(true);
    Frames(0.5f);
    audio.StopMusic();
    Frames(0.5f);
    fs::path file = folder.dir / "music.wav";
    std::string error;
    ASSERT_TRUE(audio.WriteRecording(file, error)) << error;
    WavFile::Data d;
    ASSERT_TRUE(WavFile::Read16(file, d, error)) << error;
    float left = PeakBetween(d, 0, 0.1f, 0.9f), right = PeakBetween(d, 1, 0.1f, 0.9f);
    EXPECT_GT(right, left) << "a sound to the right is louder on the right";
    // Muted music (1.1 to 1.4 s) and stopped music (1.6 to 1.9 s) must leave the same peak,
    // because the steady tone of Boom sounds through both spans.
    EXPECT_NEAR(PeakBetween(d, 1, 1.6f, 1.9f), PeakBetween(d, 1, 1.1f, 1.4f), 0.01f)
        << "muted and then stopped music: only the effect is left";
}

TEST(AudioRecordingTest, NothingRecordedIsAnErrorAndBadFilesAreSilent) {
    SoundFolder folder;
    World world;
    AudioSystem& audio = world.System<AudioSystem>();
    ASSERT_TRUE(audio.SetSoundFolder(folder.dir));
    std::string error;
    // Open is not called in this test: recording works without a device, but StartRecording has to
    // come before WriteRecording.
    EXPECT_FALSE(audio.WriteRecording(folder.dir / "none.wav", error));
    audio.StartRecording();
    // Spoils the file after the folder was loaded and before Note plays its first part, which is
    // this file.
    std::ofstream(folder.dir / "n0.wav") << "not a sound";
    audio.Play("Note");
    audio.Play("Lost");
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    // Capturing starts just before the write, so the two names must be logged by WriteRecording
    // itself.
    LogCapture log;
    ASSERT_TRUE(audio.WriteRecording(folder.dir / "run.wav", error)) << error;
    EXPECT_TRUE(log.Contains("n0.wav")) << "named in the log";
    EXPECT_TRUE(log.Contains("missing.wav"));
    WavFile::Data d;
    ASSERT_TRUE(WavFile::Read16(folder.dir / "run.wav", d, error)) << error;
    EXPECT_EQ(PeakBetween(d, 0, 0.0f, 0.5f), 0.0f);
    // A target folder that does not exist is not created; the call fails and fills in the error.
    EXPECT_FALSE(audio.WriteRecording(folder.dir / "no-such-folder" / "run.wav", error));
    EXPECT_FALSE(error.empty());
}

TEST(AudioSilentTest, WithoutADeviceTheGameRunsSilentAndTheSame) {
    SoundFolder folder;
    World world;
    AudioSystem& audio = world.System<AudioSystem>();
    ASSERT_TRUE(audio.SetSoundFolder(folder.dir));
    // Override priority makes the hint win over an SDL_AUDIODRIVER environment variable, so
    // opening fails on machines with a working device too.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    LogCapture log;
    EXPECT_FALSE(audio.Open(false));
    // Must follow directly, or later tests in this process could not open audio either. EXPECT
    // above does not leave the test on failure, so this line is reached.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("runs silent"));
    // The same part order as with a mixer, only with channel -1, so game code that follows the
    // part index behaves alike.
    for (int i = 0; i < 4; ++i) {
        AudioSystem::Played p = audio.Play("Note");
        EXPECT_EQ(p.part, i % 3);
        EXPECT_EQ(p.channel, -1);
    }
    audio.PlayMusic("Theme");
    EXPECT_TRUE(audio.IsMusicPlaying("Theme"));
    // 66 frames are 1.1 s, past Theme's 1 s: the world's clock ends the music with no mixer
    // involved.
    for (int i = 0; i < 66; ++i) world.Step(kFrame);
    EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST(SoundManifestTest, DamagedListsAreRefusedAndBadEntriesLeftOut) {
    struct Case {
        const char* text;
        bool usable;
        size_t items;
        size_t problems;
    };
    // The first four texts fail as a whole: no JSON, no object at the top, another format number,
    // no sound list. The fifth shows that a name and parts are enough. In the last, seven of eight
    // entries go: a path leading upwards, an absolute path, no parts, no name, volume 3, no
    // duration and the second F. The first F stays.
    const Case cases[] = {
        {"not json", false, 0, 0},
        {"[1, 2]", false, 0, 0},
        {R"({"format": 2, "sounds": []})", false, 0, 0},
        {R"({"format": 1})", false, 0, 0},
        {R"({"format": 1, "sounds": [{"name": "A", "parts": [{"file": "a.wav", "duration": 1}]}]})", true, 1,
         0},
        {R"({"format": 1, "sounds": [{"name": "A", "parts": [{"file": "../a.wav", "duration": 1}]},
                                      {"name": "B", "parts": [{"file": "/etc/b.wav", "duration": 1}]},
                                      {"name": "C", "parts": []},
                                      {"parts": [{"file": "c.wav", "duration": 1}]},
                                      {"name": "D", "volume": 3, "parts": [{"file": "d.wav", "duration": 1}]},
                                      {"name": "E", "parts": [{"file": "e.wav"}]},
                                      {"name": "F", "parts": [{"file": "f.wav", "duration": 0.5}]},
                                      {"name": "F", "parts": [{"file": "g.wav", "duration": 0.5}]}]})",
         true, 1, 7},
    };
    for (const Case& c : cases) {
        SoundManifest m;
        std::string error;
        std::vector<std::string> problems;
        EXPECT_EQ(m.Parse(c.text, error, problems), c.usable) << c.text;
        EXPECT_EQ(m.items.size(), c.items) << c.text;
        EXPECT_EQ(problems.size(), c.problems) << c.text;
    }
    // What the tool writes reads back the same.
    SoundManifest m;
    // The two items differ in category, looping and number of parts, so a field dropped or mixed
    // up between ToJson and Parse shows in the checks below.
    m.items = {{"Wander_000", "Music", 0.8f, false, {{"a.wav", 1.5f}, {"b.wav", 2.0f}}},
               {"Ambience", "SFX", 0.5f, true, {{"c.wav", 12.0f}}}};
    SoundManifest back;
    std::string error;
    std::vector<std::string> problems;
    ASSERT_TRUE(back.Parse(m.ToJson(), error, problems));
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].parts[1].file, "b.wav");
    EXPECT_FLOAT_EQ(back.items[0].volume, 0.8f);
    EXPECT_TRUE(back.items[1].loop);
    EXPECT_EQ(back.items[1].category, "SFX");
}

TEST(SoundManifestTest, AFolderWithoutAManifestHasNoSounds) {
    World world;
    AudioSystem& audio = world.System<AudioSystem>();
    // Besides the false result, a missing folder must log exactly one error, and the system stays
    // usable: Play answers -1 as for an unknown sound.
    LogCapture log;
    EXPECT_FALSE(audio.SetSoundFolder(fs::temp_directory_path() / "deeplume-no-such-folder"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(audio.Play("Gameover").part, -1);
}

}  // namespace
