#pragma once
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class ParticleSystem;
}

// Small stateless helpers shared by the game's components.
class UTools {
public:
    // Switches an emitter's emission on or off; a missing emitter (null) is left alone.
    static void EmitParticles(engine::ParticleSystem* emitter, bool emit);

    // Squared distance in the game's plane; depth is ignored.
    static float GetSqrDistXY(engine::Vector3 a, engine::Vector3 b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy;
    }

    // Reads a text of decimal digits only (chunk names such as "12"): "" gives 0. A sign, any other
    // character, more than MaxParseDigits digits or a value beyond int give no value.
    static constexpr size_t MaxParseDigits = 10;
    static std::optional<int> TryParseFast(std::string_view text);
    // TryParseFast, with a refused text logged and read as -1 (never a valid index).
    static int ParseFast(std::string_view text);

    // True when the value lies in at least one closed interval [x, y]; false for no intervals.
    static bool IsBetween(float value, const std::vector<engine::Vector2>& intervals) {
        for (const auto& i : intervals)
            if (value >= i.x && value <= i.y) return true;
        return false;
    }

    // Forward shuffle in place with the game's random source: item i swaps with one drawn in [i, count).
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count - 1; ++i) {
            int j = engine::Random::Range(i, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    // Position, local position and scale setters; each returns the transform for chaining.
    static engine::Transform& setX(engine::Transform& t, float x);
    static engine::Transform& setY(engine::Transform& t, float y);
    static engine::Transform& setZ(engine::Transform& t, float z);
    static engine::Transform& setXYZ(engine::Transform& t, float x, float y, float z);
    static engine::Transform& setLocalX(engine::Transform& t, float x);
    static engine::Transform& setLocalYPosition(engine::Transform& t, float y);
    static engine::Transform& setLocalZ(engine::Transform& t, float z);
    static engine::Transform& setXScale(engine::Transform& t, float x);
};
