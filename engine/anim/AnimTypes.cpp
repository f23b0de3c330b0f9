/*
 * Enters the three animation components in the type registry, which RegisterEngineTypes relies on
 * at start-up.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneDynamics.h"

namespace engine {

void RegisterAnimTypes() {
    RegisterComponent<Animation>();
    RegisterComponent<Animator>();
    RegisterComponent<BoneDynamics>();
}

}  // namespace engine
