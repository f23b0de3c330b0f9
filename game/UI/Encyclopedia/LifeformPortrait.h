#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {
class World;
}

// A lifeform's picture drawn from its look: the shapes of its creature template, laid flat as the
// game draws them, lit as if in the jellyfish's light and fitted into a square. Used for the
// encyclopedia's icons and the toast, so that an entry looks like the creature the player met.
class LifeformPortrait {
public:
    // Straight-alpha pixels, row by row from the top, `size` x `size`; empty when the lifeform has no
    // creature template (plants and the like) or the template has no shapes.
    static std::vector<engine::Color> Paint(engine::World& world, const std::string& lifeformName, int size);
    // The template that holds the lifeform's look: its own name, else its first variant's.
    static std::string TemplateOf(const std::string& lifeformName);
};
