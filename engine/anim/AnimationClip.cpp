/*
 * Builds animation clips from JSON and shares them by name. Find returns a registered clip or
 * reads its file through FromJson, which passes each curve to AddCurve, where ParseProperty turns
 * the property's name into a binding. The result is remembered in the registry, a failure
 * included. During play, WrapTime maps a running time onto the clip's length.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {
// Kept in the engine context, not in a static of this file. A null entry stands for a name that
// failed to load.
struct AnimationClipCache {
    std::unordered_map<std::string, std::shared_ptr<AnimationClip>> byName;
};
std::unordered_map<std::string, std::shared_ptr<AnimationClip>>& Registry() {
    return EngineContext::Get<AnimationClipCache>().byName;
}
}  // namespace

// Names are case-sensitive, and out is left as it was when the result is false.
bool ParseWrapMode(const nlohmann::json& j, WrapMode& out) {
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s == "once")
        out = WrapMode::Once;
    else if (s == "loop")
        out = WrapMode::Loop;
    else if (s == "pingpong")
        out = WrapMode::PingPong;
    else if (s == "clamp" || s == "clampforever")
        out = WrapMode::ClampForever;
    else if (s == "default")
        out = WrapMode::Default;
    else
        return false;
    return true;
}

// Only material properties write id and channel; for the others the caller's values stay, so they
// should be initialised beforehand.
bool AnimationClip::ParseProperty(std::string_view p, AnimatedProperty& out, int& id, int& channel) {
    struct Simple {
        const char* name;
        AnimatedProperty prop;
    };
    static const Simple simple[] = {
        {"localPosition.x", AnimatedProperty::LocalPositionX},
        {"localPosition.y", AnimatedProperty::LocalPositionY},
        {"localPosition.z", AnimatedProperty::LocalPositionZ},
        {"localEulerAngles.x", AnimatedProperty::LocalEulerX},
        {"localEulerAngles.y", AnimatedProperty::LocalEulerY},
        {"localEulerAngles.z", AnimatedProperty::LocalEulerZ},
        {"localScale.x", AnimatedProperty::LocalScaleX},
        {"localScale.y", AnimatedProperty::LocalScaleY},
        {"localScale.z", AnimatedProperty::LocalScaleZ},
        {"alpha", AnimatedProperty::RendererAlpha},
    };
    for (const Simple& s : simple)
        if (p == s.name) {
            out = s.prop;
            return true;
        }
    constexpr std::string_view prefix = "material.";
    if (p.substr(0, prefix.size()) != prefix || p.size() == prefix.size()) return false;
    std::string_view rest = p.substr(prefix.size());
    // A last part of .r, .g, .b or .a means one colour channel: "material._Color.g" gives the id
    // of "_Color" and channel 1. Anything else, such as "material._Size" or a name ending in ".x",
    // is taken whole as a float property. Whether the shader has such a property is not checked
    // here.
    if (rest.size() > 2 && rest[rest.size() - 2] == '.') {
        const char c = rest.back();
        int ch = c == 'r' ? 0 : c == 'g' ? 1 : c == 'b' ? 2 : c == 'a' ? 3 : -1;
        if (ch >= 0) {
            out = AnimatedProperty::MaterialColorChannel;
            id = Shader::PropertyToID(rest.substr(0, rest.size() - 2));
            channel = ch;
            return true;
        }
    }
    out = AnimatedProperty::MaterialFloat;
    id = Shader::PropertyToID(rest);
    return true;
}

bool AnimationClip::AddCurve(const std::string& path, std::string_view property, AnimationCurve curve) {
    AnimationBinding b;
    if (!ParseProperty(property, b.property, b.propertyId, b.channel)) return false;
    b.path = path;
    // The length grows to the longest curve and must be read before the curve is moved away. An
    // unknown property has returned by now, so a failed call leaves the clip unchanged.
    length = std::max(length, curve.length());
    b.curve = std::move(curve);
    bindings.push_back(std::move(b));
    return true;
}

float AnimationClip::WrapTime(float t, WrapMode mode) const {
    if (mode == WrapMode::Default) mode = wrapMode;
    // An empty clip has only time 0; this also keeps fmod below from dividing by zero.
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of t, so negative times are shifted up: with length 2, -0.5
            // becomes 1.5. A time of exactly 2 gives 0, the start of the next round.
            float r = std::fmod(t, length);
            return r < 0 ? r + length : r;
        }
        case WrapMode::PingPong: {
            // One round is there and back, twice the length: with length 2, time 3 is on the way
            // back and gives 4 - 3 = 1. Negative times mirror positive ones.
            float r = std::fmod(std::fabs(t), 2.0f * length);
            return r > length ? 2.0f * length - r : r;
        }
        // Once, ClampForever and a mode still Default all hold at the ends. Stopping a finished
        // Once clip is left to Animation::Advance.
        default:
            return std::clamp(t, 0.0f, length);
    }
}

// Each failing return uses the comma operator to set error and then yield null, so a clip with one
// bad curve is dropped whole.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, const std::string& name,
                                                       std::string& error) {
    if (!j.is_object()) return error = "a clip must be an object", nullptr;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (j.contains("wrapMode") && !ParseWrapMode(j["wrapMode"], clip->wrapMode))
        return error = "unknown wrapMode (once, loop, pingpong, clamp)", nullptr;
    if (!j.contains("curves") || !j["curves"].is_array())
        return error = "a clip needs a list of curves", nullptr;
    for (size_t i = 0; i < j["curves"].size(); ++i) {
        const auto& c = j["curves"][i];
        std::string where = "curve " + std::to_string(i) + ": ";
        if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
            return error = where + "needs a property", nullptr;
        std::string path = c.contains("path") && c["path"].is_string() ? c["path"].get<std::string>() : "";
        AnimationCurve curve;
        if (!AnimationCurve::FromJson(c, curve, error)) return error = where + error, nullptr;
        std::string prop = c["property"].get<std::string>();
        if (!clip->AddCurve(path, prop, std::move(curve)))
            return error = where + "unknown property '" + prop + "'", nullptr;
    }
    // Read after the curves so that it replaces the length they gave. With curves ending at 1.5
    // and a length of 2, a loop holds for the last half second; a shorter length cuts the curves
    // off.
    if (j.contains("length")) {
        if (!j["length"].is_number() || !(j["length"].get<float>() >= 0.0f))
            return error = "bad length", nullptr;
        clip->length = j["length"].get<float>();
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Find(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    // A remembered failure returns null from here without another file read or log entry.
    if (it != r.end()) return it->second;
    std::shared_ptr<AnimationClip> clip;
    nlohmann::json j;
    std::string err;
    std::string file = "animations/" + name + ".json";
    if (name.empty()) {
        err = "no name";
    } else if (Resources::ReadJson(file, j, &err)) {
        clip = FromJson(j, name, err);
    }
    if (!clip) Log::Error("AnimationClip '" + name + "': " + err);
    r[name] = clip;  // remembered either way, so a bad file is reported once
    return clip;
}

// Replaces what the name held before, but players that already have the old clip keep it.
// Registering null makes Find return null without trying the file.
void AnimationClip::Register(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    if (clip && clip->name.empty()) clip->name = name;
    Registry()[name] = std::move(clip);
}

// Forgets failures too, so the next Find reads the file again. Clips still held by a player's
// states live on.
void AnimationClip::ClearRegistry() {
    Registry().clear();
}

}  // namespace engine
