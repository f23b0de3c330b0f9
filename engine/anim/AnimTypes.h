#pragma once

namespace engine {

// Registers the animation component types; RegisterEngineTypes() calls it.
void RegisterAnimTypes();

}  // namespace engine
