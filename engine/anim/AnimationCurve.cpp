/*
 * Turns keyframes, given in code or as JSON, into a curve that can be read at a time. Both routes
 * meet in the main constructor, which sorts the keys and may derive tangents; Evaluate relies on
 * that order for its binary search. FromJson checks the whole object before it assigns the result,
 * so a failed parse leaves the caller's curve as it was.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys, Interpolation mode, bool keepTangents)
    : keys_(std::move(keys)), mode_(mode) {
    // The sort is stable so that keys sharing a time keep their given order, which lets two keys
    // make a jump. With linear keys (0, 0), (1, 5), (1, 9), (2, 9), values climb towards 5 just
    // before t = 1 and read 9 at t = 1.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (mode_ == Interpolation::Smooth && !keepTangents) AutoTangents();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, Interpolation::Linear);
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({{0, value}}, Interpolation::Step);
}

void AnimationCurve::AutoTangents() {
    size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        float t = 0.0f;
        if (n > 1) {
            const Key& a = keys_[i > 0 ? i - 1 : i];
            const Key& b = keys_[i + 1 < n ? i + 1 : i];
            // An inner key's slope comes from its two neighbours, not from its own value: keys (0,
            // 0), (1, 4), (2, 2) give the middle one (2 - 0) / (2 - 0) = 1. The span is zero when
            // both neighbours share one time, hence the check before dividing.
            float dt = b.time - a.time;
            // Flat at the ends, so that looping clips ease through their first and last keys.
            t = (i == 0 || i + 1 == n || dt <= 0.0f) ? 0.0f : (b.value - a.value) / dt;
        }
        keys_[i].inTangent = keys_[i].outTangent = t;
    }
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // Together these two returns leave a time strictly between the first and last keys, so the
    // search below finds a later key and that key has a predecessor.
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float u = (t - a.time) / dt;
    switch (mode_) {
        case Interpolation::Step:
            return a.value;
        case Interpolation::Linear:
            return a.value + (b.value - a.value) * u;
        case Interpolation::Smooth:
            break;
    }
    // Tangents are slopes per unit of time, while u runs from 0 to 1, so they are scaled by dt.
    // Keys (0, 0) and (2, 10) with flat tangents at t = 0.5 give u = 0.25, h01 = 0.15625 and a
    // value of 1.5625, where a straight line would give 2.5.
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    if (!j.is_object()) return error = "a curve must be an object", false;
    Interpolation mode = Interpolation::Smooth;
    if (j.contains("interpolation")) {
        const auto& m = j["interpolation"];
        std::string s = m.is_string() ? m.get<std::string>() : "";
        if (s == "smooth")
            mode = Interpolation::Smooth;
        else if (s == "linear")
            mode = Interpolation::Linear;
        else if (s == "step")
            mode = Interpolation::Step;
        else
            return error = "unknown interpolation (smooth, linear or step)", false;
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return error = "a curve needs a non-empty list of keys", false;
    std::vector<Key> keys;
    bool tangents = false;
    for (const auto& k : j["keys"]) {
        Key key;
        if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
            key.time = k[0].get<float>();
            key.value = k[1].get<float>();
        } else if (k.is_object() && k.contains("time") && k.contains("value") && k["time"].is_number() &&
                   k["value"].is_number()) {
            key.time = k["time"].get<float>();
            key.value = k["value"].get<float>();
            if (k.contains("in") || k.contains("out")) {
                // One key with "in" or "out" turns off automatic tangents for the whole curve;
                // keys that give none then stay flat at 0.
                tangents = true;
                if (k.contains("in") && k["in"].is_number()) key.inTangent = k["in"].get<float>();
                if (k.contains("out") && k["out"].is_number()) key.outTangent = k["out"].get<float>();
            }
        } else {
            return error = "a key is [time, value] or {\"time\", \"value\", \"in\", \"out\"}", false;
        }
        if (!std::isfinite(key.time) || !std::isfinite(key.value))
            return error = "a key is not a finite number", false;
        keys.push_back(key);
    }
    out = AnimationCurve(std::move(keys), mode, tangents);
    return true;
}

}  // namespace engine
