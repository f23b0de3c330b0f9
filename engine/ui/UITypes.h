#pragma once

namespace engine {

// Registers the UI component types; RegisterEngineTypes() calls it.
void RegisterUITypes();

}  // namespace engine
