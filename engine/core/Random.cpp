#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/EngineContext.h"

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64: small, fast and of good quality.
struct State {
    uint64_t s[4];
};
void Seed(State& st, uint64_t seed) {
    uint64_t x = seed;
    for (auto& v : st.s) {
        x += 0x9E3779B97F4A7C15ull;
        uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        v = z ^ (z >> 31);
    }
}
// A fresh context starts from the same fixed seed, so an unseeded run is still repeatable.
struct RandomState {
    State st;
    RandomState() { Seed(st, 0x9E3779B97F4A7C15ull); }
};
State& Rng() {
    return EngineContext::Get<RandomState>().st;
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Seed(Rng(), seed);
}

uint64_t Random::NextBits() {
    auto& s = Rng().s;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

Vector2 Random::InsideUnitCircle() {
    float a = Value() * 2.0f * Mathf::PI;
    float r = std::sqrt(Value());
    return {std::cos(a) * r, std::sin(a) * r};
}

Vector3 Random::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Value() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {std::cos(a) * r, std::sin(a) * r, z};
}

Vector3 Random::InsideUnitSphere() {
    return OnUnitSphere() * std::cbrt(Value());
}

}  // namespace engine
