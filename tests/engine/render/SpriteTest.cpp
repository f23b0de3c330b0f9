/*
 * Checks that painted sprites are packed into one atlas image without overlapping, and that a
 * renderer draws such a sprite at the size its pixels per unit imply. Atlases are reached by name
 * through static calls and can outlive a test, so each test begins with DestroyAll. Sprites are
 * looked up as "atlas/sprite", both directly and through the name given to the renderer.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rendertest::PixelAt;

TEST(Atlas, PacksPaintedSpritesWithoutOverlap) {
    Atlas::DestroyAll();
    Atlas& a = Atlas::Create("test");
    EXPECT_EQ(&Atlas::Create("test"), &a) << "Create finds the existing atlas";
    // Widths grow from 10 to 87 while heights fall from 30 to 8, and the red value i / 12 differs
    // per sprite, so the pixel check below can tell whose pixel it sees.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(a.AddSprite("s" + std::to_string(i), 10 + i * 7, 30 - i * 2,
                                [i](float, float) { return Color(i / 12.0f, 0, 0, 1); }));
    LogCapture log;
    EXPECT_FALSE(a.AddSprite("huge", 5000, 2, nullptr));
    EXPECT_TRUE(log.Contains("refused"));
    const Image& img = a.image();
    for (int i = 0; i < 12; ++i) {
        const Sprite* s = Atlas::FindSprite("test/s" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->rect.w, 10 + i * 7);
        ASSERT_LE(s->rect.x + s->rect.w, img.width);
        ASSERT_LE(s->rect.y + s->rect.h, img.height);
        // Every pixel of the sprite holds its own colour: nothing overlapped it.
        for (int y = 0; y < s->rect.h; ++y)
            for (int x = 0; x < s->rect.w; ++x)
                ASSERT_EQ(img.Pixel(s->rect.x + x, s->rect.y + y)[0], Color::ToByte(i / 12.0f)) << i;
    }
    EXPECT_EQ(Atlas::FindSprite("test/none"), nullptr);
    EXPECT_EQ(Atlas::FindSprite("nosuchatlas/s1"), nullptr);
    EXPECT_EQ(Atlas::FindSprite("noslash"), nullptr);
}

TEST(Atlas, SpriteRendererDrawsItsSpriteAtItsSize) {
    Atlas::DestroyAll();
    Atlas& a = Atlas::Create("fx");
    // 20 x 20 pixels at 10 per unit: 2 x 2 units; left half yellow, right half cyan.
    a.AddSprite(
        "dot", 20, 20, [](float x, float) { return x < 10 ? Color(1, 1, 0, 1) : Color(0, 1, 1, 1); },
        {0.5f, 0.5f}, 10.0f);
    rendertest::Fixture s;
    auto* r = s.Add<SpriteRenderer>("Sprite", {0, 0, 0});
    r->sprite.name = "fx/dot";
    r->lit = false;
    auto img = s.Frame();
    EXPECT_EQ(PixelAt(img, 45, 50), (std::array<int, 4>{255, 255, 0, 255}));
    EXPECT_EQ(PixelAt(img, 55, 50), (std::array<int, 4>{0, 255, 255, 255}));
    // Both halves have full green, so a green of 0 means the sprite does not reach this pixel.
    EXPECT_EQ(PixelAt(img, 50, 35)[1], 0) << "two units tall, not more";
    r->flipX = true;
    img = s.Frame();
    // Flipped, the cyan half lies on the left, and cyan has no red.
    EXPECT_EQ(PixelAt(img, 45, 50)[0], 0);
    Atlas::DestroyAll();
    EXPECT_EQ(r->currentSprite(), nullptr) << "no dangling sprite after the atlases go";
    // One more frame makes the renderer cope with its sprite gone.
    s.Frame();
}
