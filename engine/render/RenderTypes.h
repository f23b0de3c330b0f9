#pragma once

namespace engine {

// Registers the rendering component types; RegisterEngineTypes() calls it.
void RegisterRenderTypes();

}  // namespace engine
