/*
 * Holds the parts of the shared helpers that need a body: an emission switch, a strict number
 * parser and the transform setters. The parser has a quiet form that returns no value and a
 * logging form built on it. The one-axis setters read the whole vector, change one component and
 * write it back, so the other two keep their values.
 */
#include "game/Services/Tools/UTools.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

void UTools::EmitParticles(engine::ParticleSystem* emitter, bool emit) {
    if (emitter) emitter->SetEmissionEnabled(emit);
}

std::optional<int> UTools::TryParseFast(std::string_view text) {
    // Length is counted in characters, so leading zeros use it up: eleven digits are refused even
    // when they spell 12.
    if (text.size() > MaxParseDigits) return std::nullopt;
    constexpr int max = std::numeric_limits<int>::max();
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        int digit = c - '0';
        // Tested before multiplying, so value never overflows. With value 214748364, digit 7
        // passes since (max - 7) / 10 is 214748364, but digit 8 gives 214748363 and is refused.
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

int UTools::ParseFast(std::string_view text) {
    if (auto v = TryParseFast(text)) return *v;
    // Names come from content; keep the echo short.
    engine::Log::Errorf("UTools: \"{0}\" is not a number of at most {1} digits.", text.substr(0, 32),
                        MaxParseDigits);
    // No accepted text can yield -1, because a sign is refused.
    return -1;
}

engine::Transform& UTools::setX(engine::Transform& t, float x) {
    engine::Vector3 p = t.Position();
    p.x = x;
    t.SetPosition(p);
    return t;
}

engine::Transform& UTools::setY(engine::Transform& t, float y) {
    engine::Vector3 p = t.Position();
    p.y = y;
    t.SetPosition(p);
    return t;
}

engine::Transform& UTools::setZ(engine::Transform& t, float z) {
    engine::Vector3 p = t.Position();
    p.z = z;
    t.SetPosition(p);
    return t;
}

engine::Transform& UTools::setXYZ(engine::Transform& t, float x, float y, float z) {
    t.SetPosition({x, y, z});
    return t;
}

// From here on the setters work relative to the parent, so the world position depends on it too.
engine::Transform& UTools::setLocalX(engine::Transform& t, float x) {
    engine::Vector3 p = t.LocalPosition();
    p.x = x;
    t.SetLocalPosition(p);
    return t;
}

engine::Transform& UTools::setLocalYPosition(engine::Transform& t, float y) {
    engine::Vector3 p = t.LocalPosition();
    p.y = y;
    t.SetLocalPosition(p);
    return t;
}

engine::Transform& UTools::setLocalZ(engine::Transform& t, float z) {
    engine::Vector3 p = t.LocalPosition();
    p.z = z;
    t.SetLocalPosition(p);
    return t;
}

engine::Transform& UTools::setXScale(engine::Transform& t, float x) {
    engine::Vector3 s = t.LocalScale();
    s.x = x;
    t.SetLocalScale(s);
    return t;
}
