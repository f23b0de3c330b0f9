#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SceneObject;
}

namespace Deeplume::UI {

// Keeps the debug menu's objects (its opener, its window) out of a player's build: they are switched
// off at start unless the play manager's debug switch, a scene value, is on. No code typed in the game
// can turn it on.
class DebugMenuGate : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> debugOnly;

    static bool DebugSwitchOn();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<DebugMenuGate>& t);
};

}  // namespace Deeplume::UI
