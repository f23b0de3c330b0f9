/*
 * Encodes small images as PNG and decodes them with stb_image, an independent reader, to compare
 * sizes, channels and bytes. The second test covers writing to disk, including a bad path and an
 * empty image.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace engine;

TEST(Png, RoundTripKeepsPixelsAndRowOrder) {
    for (int channels : {3, 4}) {
        Image img;
        img.Resize(5, 3, channels);
        // The cast wraps modulo 256 (i = 7 gives 270, stored as 14), so neighbouring bytes differ
        // and a swapped row or channel shows up.
        for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<uint8_t>(i * 37 + 11);
        img.Pixel(0, 0)[0] = 250;  // the top-left corner, first in the file
        std::vector<uint8_t> png = img.EncodePng();
        ASSERT_FALSE(png.empty());
        int w = 0, h = 0, n = 0;
        uint8_t* back = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, channels);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(w, 5);
        EXPECT_EQ(h, 3);
        EXPECT_EQ(n, channels);
        EXPECT_TRUE(std::equal(img.pixels.begin(), img.pixels.end(), back)) << channels << " channels";
        stbi_image_free(back);
    }
}

TEST(Png, WritingReportsFailures) {
    Image img;
    img.Resize(2, 2, 4);
    auto path = std::filesystem::temp_directory_path() / "deeplume_png_test.png";
    EXPECT_TRUE(img.WritePng(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);

    LogCapture log;
    EXPECT_FALSE(img.WritePng("/nonexistent-dir/x.png"));
    EXPECT_TRUE(log.Contains("cannot write"));
    // The file was removed above, so its absence afterwards shows that a failed write of an empty
    // image leaves nothing behind.
    Image empty;
    EXPECT_FALSE(empty.WritePng(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
}
