#include "game/Services/IntroFrames.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/Atlas.h"

using engine::Color;
using engine::Mathf;

namespace {
constexpr int kMaxFrames = 60;
constexpr int kMinFrameSize = 16;
constexpr int kMaxFrameSize = 1024;

// Palette of the bioluminescence: cyan and aqua in the bell, soft violet in the halo.
constexpr Color kBell{0.35f, 0.92f, 1.0f};
constexpr Color kCore{0.85f, 1.0f, 1.0f};
constexpr Color kHalo{0.42f, 0.36f, 0.95f};
constexpr Color kTentacle{0.3f, 0.85f, 0.9f};

float Smooth(float edge0, float edge1, float x) {
    float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void IntroFrames::Reflect(engine::TypeBuilder<IntroFrames>& t) {
    t.Field("atlas", &IntroFrames::atlas)
        .Field("frameCount", &IntroFrames::frameCount)
        .Field("frameSize", &IntroFrames::frameSize);
}

std::string IntroFrames::FrameName(int index) {
    std::string n = std::to_string(index);
    return "Frame" + (n.size() < 2 ? "0" + n : n);
}

Color IntroFrames::Emblem(float u, float v, float progress) {
    float p = Smooth(0.0f, 1.0f, progress);
    const float cx = 0.0f, cy = -0.12f;  // the bell's centre, a little above the middle
    float du = u - cx, dv = v - cy;

    // The bell: a dome above its centre, a short scalloped skirt below.
    const float rx = 0.42f;
    float scallop = 0.025f * std::cos(du / rx * 9.42f);
    float ry = dv < 0.0f ? 0.36f : 0.1f + scallop;
    float d = std::sqrt((du / rx) * (du / rx) + (dv / ry) * (dv / ry)) - 1.0f;
    float inside = Smooth(0.06f, -0.06f, d);
    float rim = Smooth(-0.45f, -0.02f, d) * inside;
    float bell = inside * (0.28f + 0.72f * rim);

    // The brighter core under the top of the dome.
    float cu = du, cv = v - (cy - 0.1f);
    float core = std::exp(-(cu * cu + cv * cv) / (2.0f * 0.08f * 0.08f));

    // Tentacles trail from the skirt and unfurl as the light comes up.
    float tentacles = 0.0f;
    const float top = cy + 0.08f;
    const float length = 0.2f + 0.58f * p;
    if (v > top && v < top + length) {
        float along = (v - top) / length;  // 0 at the skirt, 1 at the tip
        static constexpr float kRoots[] = {-0.28f, -0.14f, 0.0f, 0.14f, 0.28f};
        for (int i = 0; i < 5; ++i) {
            float sway = 0.06f * along * std::sin(along * 7.0f + static_cast<float>(i) * 1.7f);
            float x = kRoots[i] * (1.0f - 0.35f * along) + sway;
            float width = 0.022f * (1.0f - 0.75f * along);
            float dist = std::fabs(u - x);
            float line = Smooth(width, width * 0.3f, dist) * (1.0f - along);
            tentacles = std::max(tentacles, line);
        }
    }

    // A halo that widens as the light grows, gone well before the frame's border.
    float r = std::sqrt(du * du + dv * dv);
    float haloRadius = 0.28f + 0.27f * p;
    float halo = std::exp(-(r * r) / (haloRadius * haloRadius)) * 0.4f * Smooth(0.95f, 0.5f, r);

    Color light =
        kHalo * (halo * p) + kBell * (bell * p) + kCore * (0.7f * core * p * p) + kTentacle * (tentacles * p);
    // Nothing may reach the quad's border, so that its square never shows against the water.
    float edge = Smooth(1.0f, 0.9f, std::max(std::fabs(u), std::fabs(v)));
    float a = Mathf::Clamp01(std::max({light.r, light.g, light.b})) * edge;
    if (a <= 0.0f) return Color::clear();
    float k = 1.0f / std::max({light.r, light.g, light.b, 1e-4f});
    return {Mathf::Clamp01(light.r * k), Mathf::Clamp01(light.g * k), Mathf::Clamp01(light.b * k), a};
}

void IntroFrames::Awake() {
    if (atlas.empty() || frameCount < 1 || frameCount > kMaxFrames || frameSize < kMinFrameSize ||
        frameSize > kMaxFrameSize) {
        engine::Log::Errorf("IntroFrames: cannot paint {0} frames of {1} pixels into '{2}'.", frameCount,
                            frameSize, atlas);
        return;
    }
    // Atlases live for the process: a second visit of the scene reuses the frames.
    engine::Atlas& target = engine::Atlas::Create(atlas);
    if (target.FindSpriteNamed(FrameName(frameCount - 1))) return;
    const float half = static_cast<float>(frameSize) * 0.5f;
    for (int i = 0; i < frameCount; ++i) {
        float progress = static_cast<float>(i + 1) / static_cast<float>(frameCount);
        target.AddSprite(FrameName(i), frameSize, frameSize, [progress, half](float x, float y) {
            return Emblem(x / half - 1.0f, y / half - 1.0f, progress);
        });
    }
    target.Build();
}
