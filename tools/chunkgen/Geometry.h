#pragma once
#include <cstdint>
#include <vector>

namespace chunkgen {

struct Vec2 {
    float x = 0, y = 0;
};

// Cells of the grid as rock (true) or open; row 0 at the top.
using Mask = std::vector<std::vector<bool>>;

// The rock of a chunk as drawable, collidable outlines in the chunk's own frame.
struct RockShapes {
    // Closed outlines of the rock pieces (no holes); the chunk square's edges stay straight.
    std::vector<std::vector<Vec2>> pieces;
    // The rock's faces towards the water, each set back into the rock by half the rim's width; `closed`
    // for a face that goes all the way round (a pillar standing in the water).
    struct Face {
        std::vector<Vec2> points;
        bool closed = false;
    };
    std::vector<Face> faces;
};

struct RockStyle {
    int smoothing = 3;       // smoothing passes over the cell outline
    float roughness = 0.3f;  // metres the faces wander in and out
    float grain = 0.35f;     // how quickly they wander (per metre)
    float rimWidth = 0.35f;
};

// `top` is the y of the grid's first row edge and `left` the x of its first column edge.
RockShapes BuildRock(const Mask& rock, float left, float top, float cellSize, const RockStyle& style,
                     uint32_t seed);

// Turns the few cells where two rock cells touch only at a corner into rock, so that every outline is
// simple. Returns how many cells changed.
int FillCornerTouches(Mask& rock);

// A smooth pseudo-random value in [0, 1] over the plane, the same for the same seed and place.
float ValueNoise(float x, float y, uint32_t seed);

}  // namespace chunkgen
