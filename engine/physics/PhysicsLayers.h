#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 physics layers and which pairs of layers collide. Box2D's 16 category bits are too
// few, so the matrix is applied by Physics2D's own contact filter. The game's set-up lives in
// content/physics/layers.json:
//   {"layers": ["Default", "TransparentFX", ...32 names, "" for unnamed],
//    "collisions": {"Player": "all" | "none" | ["Walls", "Prey", 17, ...], ...}}
// A layer missing from "collisions" collides with every layer. The matrix is symmetric: a pair
// collides only when neither row leaves the other out.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    PhysicsLayers();  // all layers unnamed but 0 "Default"; everything collides

    // Parsed from content/physics/layers.json once per engine context; a missing or bad file is logged
    // and the built-in defaults serve.
    static const PhysicsLayers& Default();
    static bool Parse(const nlohmann::json& doc, PhysicsLayers& out, std::string& error);

    const std::string& Name(int layer) const;
    int Find(std::string_view name) const;  // -1 when unknown or empty
    uint32_t CollisionMask(int layer) const {
        return layer >= 0 && layer < kCount ? matrix_[static_cast<size_t>(layer)] : 0u;
    }
    bool Collides(int a, int b) const { return (CollisionMask(a) >> (b & 31)) & 1u; }
    void SetCollides(int a, int b, bool collide);

private:
    std::array<std::string, kCount> names_;
    std::array<uint32_t, kCount> matrix_;
};

}  // namespace engine
