/*
 * Asks the world to destroy the owning object during Awake.
 */
#include "game/LevelDesign/DestroyOnAwake.h"

#include "engine/core/World.h"

void DestroyOnAwake::Awake() {
    world().Destroy(&gameObject());
}
