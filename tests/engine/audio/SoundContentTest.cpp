// Checks the sounds that the build synthesises (tools/soundgen) into DEEPLUME_SOUND_DIR.
#ifdef DEEPLUME_SOUND_DIR
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/SoundManifest.h"

using namespace engine;

namespace {

// The file's content as 16-bit samples, with the format it claimed. ok stays false when loading
// fails, and the other fields then mean nothing.
struct Wav {
    bool ok = false;
    SDL_AudioSpec format{};
    std::vector<int16_t> samples;
};

Wav Load(const std::string& path) {
    Wav w;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &w.format, &data, &bytes)) return w;
    // The bytes are taken as 16-bit samples whatever the header says, so callers check format
    // before trusting the values. Halving drops an odd last byte, and the copy uses the rounded
    // size to stay inside both buffers.
    w.samples.resize(bytes / 2);
    std::memcpy(w.samples.data(), data, w.samples.size() * 2);
    // SDL allocated the buffer and has to free it; the samples are already copied. The early
    // return above has nothing to free.
    SDL_FreeWAV(data);
    w.ok = true;
    return w;
}

class SoundContentTest : public ::testing::Test {
protected:
    SoundManifest manifest;
    void SetUp() override {
        std::string error;
        std::vector<std::string> problems;
        // A manifest that cannot be loaded ends SetUp and skips the test body, so the tests may
        // rely on its items.
        ASSERT_TRUE(
            manifest.Load(std::string(DEEPLUME_SOUND_DIR) + "/" + SoundManifest::kFileName, error, problems))
            << error;
        // The message is only built when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    // Returns null for an unknown name. The pointer leads into manifest.items and holds as long as
    // that list is not changed.
    const SoundItem* Item(std::string_view name) const {
        for (const SoundItem& i : manifest.items)
            if (i.name == name) return &i;
        return nullptr;
    }
};

TEST_F(SoundContentTest, EverySoundTheGamePlaysExists) {
    std::vector<std::string> names = {"Ambience_Underwater",
                                      "SFX_WhaleSinging",
                                      "AM_Unborn",
                                      "EscapeDrum_000",
                                      "EscapeDrum_001",
                                      "Escape_000",
                                      "Gameover",
                                      "Eat",
                                      "SFX_Damage",
                                      "SFX_Shockwave",
                                      "Birth",
                                      "SFX_BoulderCollision",
                                      "TikiTalk",
                                      "Danger2",
                                      "Pop",
                                      "PopUp"};
    // Adds Wander_000 to Wander_011, padded to three digits: 7 gives "0" + "0" + "7", and 11 gives
    // "0" + "11".
    for (int i = 0; i < 12; ++i)
        names.push_back("Wander_0" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    for (const std::string& n : names) {
        const SoundItem* item = Item(n);
        // Fatal on purpose: the next line and the lookups at the end of the test dereference the
        // item.
        ASSERT_NE(item, nullptr) << n;
        EXPECT_FALSE(item->parts.empty()) << n;
    }
    // Swim strokes walk through the phrases note by note; a phrase of one note would not be a phrase.
    for (const SoundItem& item : manifest.items)
        if (item.name.rfind("Wander_", 0) == 0 || item.name.rfind("EscapeDrum_", 0) == 0) {
            EXPECT_GE(item.parts.size(), 4u) << item.name;
            EXPECT_EQ(item.category, "Music") << item.name;
        }
    EXPECT_EQ(Item("AM_Unborn")->category, "Music");
    EXPECT_TRUE(Item("Ambience_Underwater")->loop);
}

TEST_F(SoundContentTest, FilesAreMono16BitNeverClipAndAreNotSilent) {
    // Decibels to amplitude: 10^(-1/20) is about 0.891, which times 32767 gives a limit of about
    // 29204.
    const float minus1dB = std::pow(10.0f, -1.0f / 20.0f) * 32767.0f;
    for (const SoundItem& item : manifest.items) {
        for (const SoundPart& part : item.parts) {
            Wav w = Load(std::string(DEEPLUME_SOUND_DIR) + "/" + part.file);
            ASSERT_TRUE(w.ok) << part.file << ": " << SDL_GetError();
            EXPECT_EQ(w.format.format, AUDIO_S16LSB) << part.file;
            EXPECT_EQ(w.format.channels, 1) << part.file;
            EXPECT_EQ(w.format.freq, 44100) << part.file;
            // The tolerance of 1 ms is about 44 samples. The manifest's duration has to match the
            // file, because the audio system ends music by the manifest.
            EXPECT_NEAR(static_cast<float>(w.samples.size()) / 44100.0f, part.duration, 1e-3f) << part.file;
            int peak = 0;
            // Taken as an int, the lowest sample -32768 has the magnitude 32768, which int16_t
            // could not hold.
            for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
            EXPECT_LT(peak, minus1dB) << part.file << " peaks above -1 dBFS";
            EXPECT_GT(peak, 0.05f * 32767.0f) << part.file << " is nearly silent";
            // Sounds that are not loops end in silence, not in a click.
            if (!item.loop) {
                // 64 is about 0.2 % of full scale, low enough for the stop to pass without a jump.
                EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 64) << part.file;
            }
        }
    }
}

TEST_F(SoundContentTest, TheAmbienceLoopsWithoutASeam) {
    const SoundItem* item = Item("Ambience_Underwater");
    ASSERT_NE(item, nullptr);
    Wav w = Load(std::string(DEEPLUME_SOUND_DIR) + "/" + item->parts[0].file);
    ASSERT_TRUE(w.ok);
    int largestStep = 0;
    // The largest step between neighbours is the measure of what the sound does anyway. If it is
    // 300, a jump of up to 300 from the last sample back to the first does not stand out. The
    // differences are computed as int and cannot overflow.
    for (size_t i = 1; i < w.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(w.samples[i] - w.samples[i - 1]));
    int seam = std::abs(w.samples.front() - w.samples.back());
    EXPECT_LE(seam, largestStep) << "the jump from the end back to the start is larger than any step inside";
}

}  // namespace
#endif
