#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}
struct Jellyfish;

// The jellyfish selector's pictures: each playable jellyfish's own model, rendered once into a round
// window of deep water, kept as a sprite named after the jellyfish in the atlas "Jellyfishes".
class JellyfishPortraits {
public:
    static constexpr const char* Atlas = "Jellyfishes";
    static constexpr int PortraitSize = 256;

    // Renders the portraits not made yet; returns how many exist. Without a render target (tests
    // without a window) nothing is rendered.
    static int Render(engine::World& world, const std::vector<Jellyfish>& roster);
    static bool Has(const std::string& name);
};
