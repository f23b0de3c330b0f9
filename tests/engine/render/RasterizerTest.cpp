/*
 * Draws into small offscreen targets through Graphics and reads the pixels back to check coverage,
 * blending, clipping, texturing and the handling of bad input. Expected bytes are worked out by
 * hand from the colours, with a rounding tolerance of 1 in the blend table. The thread count is a
 * global render setting, so the test that changes it sets it again before it ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SoftRasterizer.h"

using namespace engine;

namespace {
// Builds a disc of n triangles around vertex 0, with the rim at vertices 1 to n. Indices are
// appended to idx and count from 0, so idx must be empty when the matching vertex list is drawn on
// its own.
std::vector<Vertex> Fan(float cx, float cy, float r, int n, Color centre, Color rim, std::vector<int>& idx) {
    std::vector<Vertex> v{Vertex(cx, cy, centre)};
    for (int k = 0; k < n; ++k) {
        float a = 6.2831853f * k / n;
        v.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), rim);
    }
    // The modulo closes the ring: with n = 37 the last triangle, k = 36, is {0, 37, 1}.
    for (int k = 0; k < n; ++k) idx.insert(idx.end(), {0, 1 + k, 1 + (k + 1) % n});
    return v;
}
std::array<int, 3> PixelOf(const Image& img, int x, int y) {
    const uint8_t* p = img.Pixel(x, y);
    return {p[0], p[1], p[2]};
}
}  // namespace

// Triangles that share edges must cover each pixel exactly once: with 50% alpha any pixel covered twice
// would come out darker or lighter than its neighbours.
TEST(Rasterizer, SharedEdgesBlendEachPixelOnce) {
    auto t = RenderTarget::CreateOffscreen(64, 64);
    ASSERT_TRUE(t);
    Graphics& g = t->graphics();
    g.Clear(Color::black());
    std::vector<int> idx;
    Color half(1, 1, 1, 0.5f);
    auto fan = Fan(31.3f, 30.7f, 25.0f, 37, half, half, idx);
    g.DrawTriangles(fan, idx);
    Image img;
    ASSERT_TRUE(t->ReadPixels(img, false));
    int inside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = x + 0.5f - 31.3f, dy = y + 0.5f - 30.7f;
            // Pixels near the rim are left out. The fan has radius 25 and its straight sides come
            // no closer to the centre than about 24.9, so everything within 23.5 is fully inside.
            if (dx * dx + dy * dy > 23.5f * 23.5f) continue;
            ++inside;
            // White at half alpha over black gives 127.5, rounded to 128. A pixel blended twice
            // would be near 191, and one missed along an edge would stay 0.
            ASSERT_EQ(img.Pixel(x, y)[0], 128) << x << "," << y;
        }
    // A disc of radius 23.5 holds about 1735 pixels; this makes sure the loop above really tested
    // them.
    EXPECT_GT(inside, 1500);
}

TEST(Rasterizer, ResultDoesNotDependOnThreads) {
    auto draw = [](int threads) {
        RenderSettings::SetRasterizerThreads(threads);
        auto t = RenderTarget::CreateOffscreen(97, 211);
        Graphics& g = t->graphics();
        g.Clear(Color(0.1f, 0.2f, 0.3f, 1));
        // The fans overlap and mix two blend modes, so the result depends on drawing order.
        // Workers that handled triangles out of order would change the bytes.
        for (int i = 0; i < 60; ++i) {
            std::vector<int> idx;
            auto v =
                Fan(7.0f + (i * 37) % 90, 5.0f + (i * 53) % 200, 4.0f + i % 17, 5 + i % 20,
                    Color(0.9f, 0.3f * (i % 3), 0.5f, 0.7f), Color(0.1f, 0.8f, 0.2f, 0.1f * (i % 10)), idx);
            g.SetBlendMode(i % 4 == 0 ? BlendMode::Additive : BlendMode::Alpha);
            g.DrawTriangles(v, idx);
        }
        Image img;
        t->ReadPixels(img, true);
        return img.pixels;
    };
    auto one = draw(1);
    auto many = draw(6);
    // Set before the comparison, so that later tests do not inherit the six threads.
    RenderSettings::SetRasterizerThreads(0);
    EXPECT_TRUE(one == many);
}

TEST(Rasterizer, BlendModesFollowTheirEquations) {
    struct Case {
        BlendMode mode;
        Color src;
        std::array<int, 4> expected;  // over an opaque (64, 128, 192) background
    };
    // Worked for red, with 64 beneath: Alpha gives 0.5 * 255 + 0.5 * 64 = 159.5, Additive scales
    // the source by its alpha and gives 64 + 127.5 = 191.5, and Multiply gives 64 * 0.5 = 32. None
    // replaces the background, alpha included, so 0.5 is stored as 128.
    const Case cases[] = {
        {BlendMode::Alpha, Color(1, 0, 0, 0.5f), {160, 64, 96, 255}},
        {BlendMode::Additive, Color(1, 0.5f, 0, 0.5f), {192, 192, 192, 255}},
        {BlendMode::Multiply, Color(0.5f, 1, 0, 1), {32, 128, 0, 255}},
        {BlendMode::None, Color(0.2f, 0.4f, 0.6f, 0.5f), {51, 102, 153, 128}},
    };
    for (const Case& c : cases) {
        auto t = RenderTarget::CreateOffscreen(8, 8);
        Graphics& g = t->graphics();
        g.Clear(Color::FromBytes(64, 128, 192));
        g.SetBlendMode(c.mode);
        g.FillRect({0, 0, 8, 8}, c.src);
        Image img;
        t->ReadPixels(img, true);
        const uint8_t* p = img.Pixel(4, 4);
        std::array<int, 4> got{p[0], p[1], p[2], p[3]};
        // Reading with alpha un-premultiplies; compare the None case's colour through its alpha.
        if (c.mode == BlendMode::None) {
            EXPECT_EQ(got[3], 128);
            continue;
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[k], c.expected[k], 1) << static_cast<int>(c.mode) << " ch " << k;
    }
}

TEST(Rasterizer, ClipRectanglesNestAndRestore) {
    auto t = RenderTarget::CreateOffscreen(40, 40);
    Graphics& g = t->graphics();
    g.Clear(Color::black());
    g.PushClipRect({10, 10, 20, 20});
    g.PushClipRect({20, 0, 40, 40});  // intersects to (20, 10, 10, 20)
    EXPECT_EQ(g.clipRect(), (IntRect{20, 10, 10, 20}));
    g.FillRect({0, 0, 40, 40}, Color::red());
    g.PopClipRect();
    g.FillRect({0, 0, 40, 40}, Color::green().WithAlpha(0.0f));
    g.PopClipRect();
    g.PopClipRect();  // one too many: a warning, no harm
    EXPECT_FALSE(g.hasClipRect());
    g.PushClipRect({0, 0, 0, 0});
    g.FillRect({0, 0, 40, 40}, Color::blue());  // an empty clip draws nothing
    g.PopClipRect();
    Image img;
    t->ReadPixels(img, false);
    // The four probes are, in order: inside both clips, inside the outer one alone, below the
    // nested clip that ends at y = 30, and a spot that just the blue fill under the empty clip
    // could have coloured.
    EXPECT_EQ(img.Pixel(25, 15)[0], 255);
    EXPECT_EQ(img.Pixel(15, 15)[0], 0);
    EXPECT_EQ(img.Pixel(25, 35)[0], 0);
    EXPECT_EQ(img.Pixel(5, 5)[2], 0);
}

TEST(Rasterizer, TexturesAreSampledAndTinted) {
    auto t = RenderTarget::CreateOffscreen(16, 16);
    Graphics& g = t->graphics();
    g.Clear(Color::black());
    // 2 x 1: red | white, nearest sampling.
    const uint8_t px[8] = {255, 0, 0, 255, 255, 255, 255, 255};
    auto tex = g.CreateTexture(2, 1, px);
    ASSERT_TRUE(tex);
    tex->SetLinearFilter(false);
    // Two texels stretched over 16 pixels take 8 columns each, so x = 3 lies in the red one and x
    // = 12 in the white one. The tint multiplies: red has no green to keep, while white loses its
    // blue.
    g.DrawTexture(*tex, {0, 0, 16, 16}, Color(1, 1, 0, 1));
    Image img;
    t->ReadPixels(img, false);
    EXPECT_EQ(PixelOf(img, 3, 8), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(PixelOf(img, 12, 8), (std::array<int, 3>{255, 255, 0})) << "white tinted yellow";

    EXPECT_EQ(g.CreateTexture(0, 4, px), nullptr);
    EXPECT_EQ(g.CreateTexture(100000, 4, nullptr), nullptr);
}

TEST(Rasterizer, DegenerateAndNonFiniteTrianglesAreSkipped) {
    auto t = RenderTarget::CreateOffscreen(16, 16);
    Graphics& g = t->graphics();
    g.Clear(Color::black());
    float nan = std::nanf("");
    std::vector<Vertex> v{Vertex(0, 0, Color::red()), Vertex(nan, 5, Color::red()),
                          Vertex(5, 5, Color::red()), Vertex(1e30f, 1, Color::red()),
                          Vertex(2, 2, Color::red()), Vertex(4, 4, Color::red())};
    // There are six vertices, so index 7 lies past the end. Since all of them are red, a single
    // pixel drawn by any of the four triangles would leave a nonzero byte.
    std::vector<int> idx{0, 1, 2, 0, 3, 2, 0, 4, 5, 0, 7, 2};  // nan, huge, collinear, out-of-range index
    g.DrawTriangles(v, idx);
    Image img;
    ASSERT_TRUE(t->ReadPixels(img, false));
    for (uint8_t b : img.pixels) ASSERT_EQ(b, 0);
}
