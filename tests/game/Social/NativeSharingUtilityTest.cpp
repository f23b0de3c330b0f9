/*
 * Shares small generated pictures through the game's utility and follows them from the cache file
 * to the share sheet's folder and back to the callback. The sheet answers during a world step, so
 * a test shares, steps the world once and only then reads the collected answers. The cache path is
 * global state, which the fixture redirects into its sandbox and restores.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/services/ShareSheet.h"
#include "game/Services/Social/NativeSharingUtility.h"
#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The old cache path is saved before it is replaced, and the world is destroyed before the path is
// put back, so nothing owned by the world outlives the redirected folder setting.
class SharingTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        oldCache = Application::temporaryCachePath();
        fs::create_directories(dir / "cache");
        Application::SetTemporaryCachePath((dir / "cache").string());
        world = std::make_unique<World>();
    }
    void TearDown() override {
        world.reset();
        Application::SetTemporaryCachePath(oldCache);
    }
    static Image Picture(uint8_t red) {
        Image img;
        img.width = img.height = 8;
        img.channels = 3;
        // Fills all 8 x 8 x 3 = 192 bytes with one value, so the pictures are plain greys that
        // differ only in brightness.
        img.pixels.assign(8 * 8 * 3, red);
        return img;
    }
    // Shares and notes the sheet's answers.
    void Share(const Image* picture) {
        // The callback holds a pointer to the fixture and appends one entry per answer, so the
        // length of the list also shows whether a share was answered at all.
        NativeSharingUtility::ShareMedia(
            "Deeplume", "my score", picture,
            [this](bool shared, const std::string&) { answers.push_back(shared); });
    }
    fs::path CacheFile() const { return dir / "cache" / NativeSharingUtility::kFileName; }
    std::vector<fs::path> SharedFiles() const {
        std::vector<fs::path> files;
        // The folder may not exist before a first share, and iterating over a missing folder would
        // throw. The iterator promises no order, so callers only count the files or check each
        // name by itself.
        if (fs::exists(dir / ShareSheet::kFolderName))
            for (const auto& e : fs::directory_iterator(dir / ShareSheet::kFolderName))
                files.push_back(e.path());
        return files;
    }

    std::string oldCache;
    std::unique_ptr<World> world;
    std::vector<bool> answers;
};

}  // namespace

TEST_F(SharingTest, APictureIsWrittenAndSharedWithTheSheetAnsweringAFrameLater) {
    Image first = Picture(200), second = Picture(40);
    Share(&first);
    ASSERT_TRUE(fs::exists(CacheFile()));
    EXPECT_TRUE(answers.empty()) << "the sheet never answers inside the call";
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_EQ(SharedFiles().size(), 1u);

    Share(&second);
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(SharedFiles().size(), 2u) << "an earlier share is never replaced";
    std::ifstream cached(CacheFile(), std::ios::binary),
        last(ShareSheet::Get().lastShared(), std::ios::binary);
    std::string a((std::istreambuf_iterator<char>(cached)), {}),
        b((std::istreambuf_iterator<char>(last)), {});
    EXPECT_EQ(a, b) << "the cache file is replaced by the latest picture, which is what was shared";
    std::vector<uint8_t> png = second.EncodePng();
    // Comparing with a fresh encoding of the second picture rules out that both files merely agree
    // on the first one.
    EXPECT_EQ(a, std::string(png.begin(), png.end()));
}

TEST_F(SharingTest, NothingIsSharedWithoutAPictureOrWhenItCannotBeWritten) {
    Share(nullptr);
    world->Step(1.0f / 60.0f);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(fs::exists(CacheFile()));

    Image picture = Picture(90);
    // This folder is never created, so the picture cannot be written there. TearDown restores the
    // real path.
    Application::SetTemporaryCachePath((dir / "no-such-folder").string());
    LogCapture log;
    Share(&picture);
    world->Step(1.0f / 60.0f);
    EXPECT_TRUE(answers.empty()) << "the sheet is not opened";
    EXPECT_TRUE(SharedFiles().empty());
    int errors = 0;
    // The comparison adds 1 for each error line, so a failure reported twice would be caught as
    // well.
    for (const auto& [level, line] : log.Lines()) errors += level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(SharingTest, AFailedShareIsLoggedAndAnswered) {
    Image picture = Picture(90);
    ShareSheet::Get().FailNext("cancelled");
    LogCapture log;
    Share(&picture);
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("NativeSharingUtility: Failed to share with error: cancelled"));
    EXPECT_TRUE(SharedFiles().empty());
}

TEST_F(SharingTest, OnlyTheNewestCopiesOfSharedPicturesStay) {
    Image picture = Picture(90);
    // Five more than are kept, so the copies numbered 1 to 5 must have been removed at the end.
    const size_t shares = ShareSheet::kKeptShares + 5;
    for (size_t i = 0; i < shares; ++i) {
        Share(&picture);
        world->Step(1.0f / 60.0f);
    }
    EXPECT_EQ(answers.size(), shares);
    std::vector<fs::path> files = SharedFiles();
    EXPECT_EQ(files.size(), ShareSheet::kKeptShares);
    const std::string stem = fs::path(NativeSharingUtility::kFileName).stem().string();
    for (const fs::path& f : files) {
        const std::string name = f.filename().string();
        // Names have the form stem, dash, number, extension. The + 1 skips the dash, and stoi
        // stops at the dot of the extension.
        int n = std::stoi(name.substr(stem.size() + 1));
        EXPECT_GT(n, 5) << name << ": the oldest go first";
    }
    EXPECT_EQ(
        ShareSheet::Get().lastShared().filename().string(),
        stem + "-" + std::to_string(shares) + fs::path(NativeSharingUtility::kFileName).extension().string())
        << "numbers go on after the newest, not into the gaps";
}
