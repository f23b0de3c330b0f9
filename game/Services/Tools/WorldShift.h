#pragma once
#include "engine/core/Vector3.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class GameManager;

// Moving the world under the player without anything moving against anything else.
namespace WorldShift {

// Moves every live particle of every world-space emitter by `offset`.
void ShiftParticles(engine::World& world, engine::Vector3 offset);

// Moves the world of the run by `offset` in one step: every loaded chunk, everything the pools have out,
// the player, the main camera, the creatures and `also` (each object once, and not again under a moved
// parent), and every world-space particle. Bodies follow their transforms at the next physics step, all
// together, so no contact begins or ends for it. What stays put belongs to the game scene itself (the
// egg's place, the other cameras, the windows). Every object is then sent "OnWorldShift" with the
// offset, for the world positions that components keep of their own (breadcrumbs, places to go back to).
void ShiftEverything(engine::World& world, GameManager& hub, engine::Vector3 offset,
                     engine::SceneObject* also);

}  // namespace WorldShift
