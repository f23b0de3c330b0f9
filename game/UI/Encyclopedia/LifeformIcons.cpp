/*
 * Fills the icon atlases procedurally, pixel by pixel. Paint walks the lifeforms of the database,
 * works out which sprites are still absent, and asks LifeformPortrait for a picture of the
 * creature. That picture is copied as the icon and its alpha serves as the carving on the tablet;
 * when it is empty, both fall back to a shape computed from the phylum. A seed taken from the name
 * varies tint and shape. The painters pass AddSprite a function that gives the colour at a pixel
 * position, with y counted downwards.
 */
#include "game/UI/Encyclopedia/LifeformIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Color.h"
#include "engine/render/Atlas.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/UI/Encyclopedia/LifeformPortrait.h"

namespace {

using Deeplume::Core::LifeformPhylum;
using Deeplume::NPC::LifeformConfig;
using engine::Color;

// Eased step from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, as their
// difference is the divisor. Smooth(0.94, 1, 0.97) gives t = 0.5 and returns 0.5.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Coverage of the silhouette at (x, y) in [-1, 1], y up: 1 inside, 0 outside, soft at the edge.
float Silhouette(LifeformPhylum phylum, float x, float y, float seed) {
    // Width of the soft rim of the ovals, as a fraction of their radius: dividing x and y by the
    // half axes puts the outline at 1, and coverage falls from 1 to 0 between 0.94 and 1.
    constexpr float kEdge = 0.06f;
    switch (phylum) {
        case LifeformPhylum::Chordata: {
            // A fish: an oval body and a forked tail to the left.
            float body = 1.0f - Smooth(1.0f - kEdge, 1.0f, std::hypot(x / 0.62f, y / (0.34f + 0.08f * seed)));
            // Measured from the body's left end, so the tail covers negative tx only. It widens
            // away from the body: at tx = -0.2 it reaches |y| < 0.29.
            float tx = x + 0.62f;
            float tail = (tx < 0.0f && tx > -0.34f && std::abs(y) < -tx * 1.2f + 0.05f) ? 1.0f : 0.0f;
            return std::max(body, tail);
        }
        case LifeformPhylum::Cnidaria: {
            // A bell over trailing tentacles.
            float bell = (y > -0.1f)
                             ? 1.0f - Smooth(1.0f - kEdge, 1.0f, std::hypot(x / 0.6f, (y + 0.1f) / 0.55f))
                             : 0.0f;
            float tentacles = 0.0f;
            if (y < -0.1f && y > -0.85f)
                for (float tx : {-0.4f, -0.13f, 0.13f, 0.4f}) {
                    // The sine bends each tentacle along its length. Adding tx and the seed to the
                    // phase keeps the four from swaying in step and sets lifeforms apart.
                    float sway = 0.08f * std::sin(y * 7.0f + tx * 9.0f + seed * 6.0f);
                    tentacles = std::max(tentacles, 1.0f - Smooth(0.03f, 0.07f, std::abs(x - tx - sway)));
                }
            return std::max(bell, tentacles);
        }
        case LifeformPhylum::Arthropoda: {
            // A shell with legs.
            float shell = 1.0f - Smooth(1.0f - kEdge, 1.0f, std::hypot(x / 0.55f, (y - 0.05f) / 0.38f));
            // The legs splay outwards as they go down. At y = -0.65 the leg that starts at x =
            // 0.45 has moved by -0.55 * -0.5 = 0.275 to 0.725, and the left ones mirror this.
            float legs = 0.0f;
            for (float lx : {-0.45f, -0.15f, 0.15f, 0.45f})
                if (y < -0.1f && y > -0.65f)
                    legs = std::max(
                        legs,
                        1.0f - Smooth(0.03f, 0.06f, std::abs(x - lx - (y + 0.1f) * (lx > 0 ? -0.5f : 0.5f))));
            return std::max(shell, legs);
        }
        case LifeformPhylum::Mollusca: {
            // A mantle with curling arms.
            float mantle = 1.0f - Smooth(1.0f - kEdge, 1.0f, std::hypot(x / 0.4f, (y - 0.25f) / 0.55f));
            float arms = 0.0f;
            if (y < 0.0f && y > -0.85f)
                for (float ax : {-0.3f, -0.1f, 0.1f, 0.3f}) {
                    // The arms also fan out through the factor 1 - y below: at y = -0.8 the arm at
                    // 0.3 is centred on 0.54 before the curl is added.
                    float curl = 0.12f * std::sin(y * 6.0f + ax * 5.0f);
                    arms =
                        std::max(arms, 1.0f - Smooth(0.035f, 0.075f, std::abs(x - ax * (1.0f - y) - curl)));
                }
            return std::max(mantle, arms);
        }
        case LifeformPhylum::Annelida: {
            // A winding worm.
            float centre = 0.3f * std::sin(x * 4.0f + seed * 3.0f);
            // Thickness is measured straight up and down from the wave: full within 0.12 of the
            // centre line and gone at 0.18.
            return (std::abs(x) < 0.85f) ? 1.0f - Smooth(0.12f, 0.18f, std::abs(y - centre)) : 0.0f;
        }
        default: {
            // Plants, sponges and the rest: stalks rising from a base.
            float base = 1.0f - Smooth(1.0f - kEdge, 1.0f, std::hypot(x / 0.6f, (y + 0.75f) / 0.18f));
            float stalks = 0.0f;
            for (float sx : {-0.35f, 0.0f, 0.35f}) {
                // The middle stalk is the tallest. With seed 0 it ends at 0.55 and the side ones
                // at 0.55 - 0.21 = 0.34.
                float top = 0.55f - std::abs(sx) * 0.6f + 0.15f * seed;
                if (y > -0.75f && y < top) {
                    float bend = 0.1f * std::sin((y + 0.75f) * 3.0f + sx * 4.0f);
                    stalks = std::max(stalks, 1.0f - Smooth(0.04f, 0.08f, std::abs(x - sx - bend)));
                }
                // The round head is added outside the height test, since its upper half lies above
                // the stalk's top.
                stalks = std::max(stalks, 1.0f - Smooth(0.1f, 0.14f, std::hypot(x - sx, y - top)));
            }
            return std::max(base, stalks);
        }
    }
}

// A steady number in [0, 1) from a name, so each lifeform keeps its tint and shape across runs.
float NameSeed(const std::string& name) {
    // The remainder keeps three digits, so a hash ending in 250 gives 0.25 and the largest result
    // is 0.999.
    return static_cast<float>(std::hash<std::string>{}(name) % 1000u) / 1000.0f;
}

// Cyan through aqua to soft violet: the bioluminescent range of the game's palette.
Color Tint(float seed) {
    Color cyan{0.35f, 0.9f, 1.0f}, violet{0.68f, 0.55f, 1.0f};
    // Each channel is mixed linearly. A seed of 0.5 gives red 0.515 and green 0.725, while blue
    // stays 1 at both ends.
    return {cyan.r + (violet.r - cyan.r) * seed, cyan.g + (violet.g - cyan.g) * seed,
            cyan.b + (violet.b - cyan.b) * seed, 1.0f};
}

// Coverage of a portrait at (x, y) in [-1, 1], y up.
float Coverage(const std::vector<Color>& portrait, float x, float y) {
    constexpr int n = LifeformIcons::IconSize;
    // y is flipped because the portrait's rows run from the top. x = 1 maps to column 96, one past
    // the last, so the bounds test below is needed even for points within the stated range.
    int px = static_cast<int>((x + 1.0f) * 0.5f * n), py = static_cast<int>((1.0f - y) * 0.5f * n);
    if (px < 0 || py < 0 || px >= n || py >= n) return 0.0f;
    // Only the alpha is used: the tablet shows the outline in its own tint, not the creature's
    // colours.
    return portrait[static_cast<size_t>(py) * n + static_cast<size_t>(px)].a;
}

// A Kohatora picture: the creature's outline carved into a glowing stone tablet.
void PaintTablet(engine::Atlas& atlas, const std::string& spriteName, LifeformPhylum phylum, float seed,
                 const std::vector<Color>& portrait) {
    Color tint = Tint(seed);
    constexpr float kHalf = LifeformIcons::IconSize / 2.0f;
    atlas.AddSprite(spriteName, LifeformIcons::IconSize, LifeformIcons::IconSize, [&](float px, float py) {
        // Maps the pixel to [-1, 1] with y up, the space that Silhouette and Coverage expect.
        float x = (px - kHalf) / kHalf, y = (kHalf - py) / kHalf;
        // A rounded hexagon: the larger of the three slab distances.
        float d =
            std::max({std::abs(y) * 1.08f, std::abs(x * 0.866f + y * 0.5f), std::abs(x * 0.866f - y * 0.5f)});
        // The slab is solid up to a distance of 0.9 and gone at 0.95. This also becomes the alpha
        // of the pixel.
        float plate = 1.0f - Smooth(0.9f, 0.95f, d);
        if (plate <= 0.0f) return Color{0, 0, 0, 0};
        // The rim rises between 0.8 and 0.9, and the factor plate fades it out along with the
        // slab's edge.
        float rim = Smooth(0.8f, 0.9f, d) * plate;
        // Scaling the coordinates up shrinks the figure: at 1.35 it takes about 74% of its full
        // size and so keeps clear of the rim.
        float carving = portrait.empty() ? Silhouette(phylum, x * 1.35f, y * 1.35f, seed)
                                         : Coverage(portrait, x * 1.3f, y * 1.3f);
        Color stone{0.09f + 0.05f * tint.r, 0.07f + 0.04f * tint.g, 0.14f + 0.06f * tint.b, 1.0f};
        auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
        // Rim and carving share one glow. Taking the larger keeps it within 1 where they meet, and
        // 0.8 leaves the rim dimmer than the carving.
        float glow = std::max(rim * 0.8f, carving);
        return Color{mix(stone.r, tint.r, glow), mix(stone.g, tint.g, glow), mix(stone.b, tint.b, glow),
                     plate};
    });
}

// A lifeform without a creature of its own (plants, sponges): a glowing silhouette of its phylum.
void PaintSilhouette(engine::Atlas& atlas, const std::string& spriteName, LifeformPhylum phylum, float seed) {
    Color tint = Tint(seed);
    constexpr float kHalf = LifeformIcons::IconSize / 2.0f;
    atlas.AddSprite(spriteName, LifeformIcons::IconSize, LifeformIcons::IconSize, [&](float px, float py) {
        // The factor 1.1 shrinks the figure a little, leaving room at the sprite's border.
        float x = (px - kHalf) / kHalf * 1.1f, y = (kHalf - py) / kHalf * 1.1f;
        float body = Silhouette(phylum, x, y, seed);
        // A bright core fading to the tint at the rim, and a faint halo around the body.
        float core = std::max(0.0f, 1.0f - std::hypot(x, y) * 1.3f);
        // The halo falls with the square of the distance: 0.25 at the centre, about 0.06 halfway
        // out and nothing from radius 1.
        float halo = 0.25f * std::pow(std::max(0.0f, 1.0f - std::hypot(x, y)), 2.0f);
        float a = std::max(body, halo);
        if (a <= 0.0f) return Color{0, 0, 0, 0};
        // Inside the body the tint runs from 75% to full strength at the centre. Pixels with halo
        // alone keep the plain tint and are faint through their alpha.
        float light = body > 0.0f ? 0.75f + 0.25f * core : 1.0f;
        return Color{std::min(1.0f, tint.r * light + core * 0.3f),
                     std::min(1.0f, tint.g * light + core * 0.3f),
                     std::min(1.0f, tint.b * light + core * 0.3f), a};
    });
}

void PaintPortrait(engine::Atlas& atlas, const std::string& spriteName, const std::vector<Color>& portrait) {
    constexpr int n = LifeformIcons::IconSize;
    atlas.AddSprite(spriteName, n, n, [&](float px, float py) {
        // The portrait must hold n * n pixels, which the caller ensures by asking for IconSize and
        // passing on only a non-empty result. The clamp keeps positions on the border inside it.
        int x = std::clamp(static_cast<int>(px), 0, n - 1), y = std::clamp(static_cast<int>(py), 0, n - 1);
        return portrait[static_cast<size_t>(y) * n + static_cast<size_t>(x)];
    });
}

}  // namespace

// Adds what is absent and leaves existing sprites alone, so it can be called again for the same
// database. Icon and tablet are decided separately, since a lifeform may need either one.
void LifeformIcons::Paint(engine::World& world, const GameDatabase& database,
                          const std::function<const std::string*(std::string_view)>& atlasForLetter,
                          const std::string& kohatoraAtlas) {
    for (const LifeformConfig& l : database.Lifeforms()) {
        const std::string& name = l.LifeformName();
        if (name.empty()) continue;
        // The key is the first byte of the name.
        const std::string* atlasName = atlasForLetter(std::string_view(name).substr(0, 1));
        engine::Atlas* icons = atlasName ? &engine::Atlas::Create(*atlasName) : nullptr;
        bool wantsIcon = icons && !icons->FindSpriteNamed(name);
        bool unlockable =
            l.LifeformRevelationMethod() == RevelationMethod::Unlockable && !kohatoraAtlas.empty();
        engine::Atlas* tablets = unlockable ? &engine::Atlas::Create(kohatoraAtlas) : nullptr;
        bool wantsTablet = tablets && !tablets->FindSpriteNamed("Kohatora" + name);
        // Leaving here avoids the costly part, as a portrait instantiates the creature's template
        // and rasterises it.
        if (!wantsIcon && !wantsTablet) continue;
        float seed = NameSeed(name);
        // One portrait serves both pictures. Empty is a normal result and selects the silhouette
        // in each.
        std::vector<Color> portrait = LifeformPortrait::Paint(world, name, IconSize);
        if (wantsIcon) {
            if (portrait.empty())
                PaintSilhouette(*icons, name, l.Phylum(), seed);
            else
                PaintPortrait(*icons, name, portrait);
        }
        if (wantsTablet) PaintTablet(*tablets, "Kohatora" + name, l.Phylum(), seed, portrait);
    }
}
