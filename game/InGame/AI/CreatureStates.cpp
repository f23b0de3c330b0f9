/*
 * Starts a state's routine by name and counts how deeply such starts nest; a start that comes too
 * deep goes through Start again on the next frame.
 */
#include "game/InGame/AI/CreatureStates.h"

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Deeplume::AI {

void StateStarter::Start(engine::Component& creature, const char* routineName) {
    if (!creature.isActiveAndEnabled()) return;
    if (depth_ >= kMaxDepth) {
        // The lambda captures nothing on purpose: parameters are copied into the coroutine's
        // frame, while captures would die with the temporary lambda.
        creature.StartRoutine(
            [](engine::Component* self, StateStarter* starter, const char* next) -> engine::Routine {
                co_await engine::NextFrame();
                starter->Start(*self, next);
            }(&creature, this, routineName),
            "DeferredState");
        return;
    }
    ++depth_;
    creature.StartRoutine(std::string_view(routineName));
    --depth_;
}

}  // namespace Deeplume::AI
