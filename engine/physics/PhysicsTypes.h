#pragma once

namespace engine {

// Registers the physics component types; RegisterEngineTypes() calls it.
void RegisterPhysicsTypes();

}  // namespace engine
