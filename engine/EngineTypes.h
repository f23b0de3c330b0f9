#pragma once
#include "engine/anim/AnimTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"

namespace engine {

// Registers every component type of the engine so that scenes and templates can name them. Call it once
// at start-up, before the first World; calling it again does nothing.
inline void RegisterEngineTypes() {
    RegisterAnimTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUITypes();
}

}  // namespace engine
