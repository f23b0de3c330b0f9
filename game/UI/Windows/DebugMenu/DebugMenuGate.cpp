/*
 * Reads the debug switch once, in Awake, and hides the listed objects when it is off.
 */
#include "game/UI/Windows/DebugMenu/DebugMenuGate.h"

#include "engine/core/SceneObject.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"

namespace Deeplume::UI {

void DebugMenuGate::Reflect(engine::TypeBuilder<DebugMenuGate>& t) {
    t.Field("debugOnly", &DebugMenuGate::debugOnly);
}

bool DebugMenuGate::DebugSwitchOn() {
    Ombrel* ombrel = Ombrel::Instance();
    // Without a play manager the switch counts as off, so the objects are hidden.
    return ombrel && ombrel->debugMode;
}

void DebugMenuGate::Awake() {
    if (DebugSwitchOn()) return;
    for (const auto& o : debugOnly)
        if (o) o->SetActive(false);
}

}  // namespace Deeplume::UI
