#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// A float over time through keyframes. Between keys: Hermite with each key's tangents (Smooth keys get
// Catmull-Rom tangents from their neighbours), straight lines (Linear) or the earlier key's value (Step).
// Before the first key and after the last the end values hold.
class AnimationCurve {
public:
    enum class Interpolation { Smooth = 0, Linear = 1, Step = 2 };
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    // Keys are sorted by time; tangents are computed for Smooth curves unless `keepTangents`.
    AnimationCurve(std::vector<Key> keys, Interpolation mode, bool keepTangents = false);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);

    float Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }
    Interpolation interpolation() const { return mode_; }
    float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    bool empty() const { return keys_.empty(); }

    // {"interpolation": "smooth"|"linear"|"step", "keys": [[t, v], ... or {"time", "value", "in", "out"}]}
    // An empty error means success.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error);

private:
    void AutoTangents();
    std::vector<Key> keys_;
    Interpolation mode_ = Interpolation::Smooth;
};

}  // namespace engine
