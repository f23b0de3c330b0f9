#pragma once
#include <functional>
#include <string>
#include <string_view>

class GameDatabase;
namespace engine {
class World;
}

// Paints the lifeform icons the toast and the encyclopedia show: one sprite per lifeform, named after
// it, in the atlas of its first letter, and one "Kohatora" + name picture per lifeform unlocked from
// pieces in the Kohatora atlas (its outline carved into a stone tablet). A lifeform with a creature of
// its own is drawn from that creature's shapes; the others are glowing silhouettes of their phylum,
// tinted from their name.
class LifeformIcons {
public:
    static constexpr int IconSize = 96;

    // `atlasForLetter` gives the atlas of a first letter, or null for a letter without one. Sprites
    // already painted are kept, so a second game scene costs nothing.
    static void Paint(engine::World& world, const GameDatabase& database,
                      const std::function<const std::string*(std::string_view letter)>& atlasForLetter,
                      const std::string& kohatoraAtlas);
};
