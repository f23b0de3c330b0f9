/*
 * Reaches the hub's neighbours by handle rather than by concrete type: Resolve turns a handle into
 * a component, and a second cast asks for the interface where one is needed. A failed step gives
 * null, which the callers turn into 0 or no action. The two fauna methods edit the hub's own list
 * directly.
 */
#include "game/InGame/AI/CreatureHubLinks.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/InGame/GameManager.h"

namespace Deeplume::AI {

namespace {
// The hub holds its neighbours as references to types that live elsewhere; reach them as components.
engine::Component* Resolve(engine::ObjectHandle h) {
    return dynamic_cast<engine::Component*>(engine::Object::Resolve(h));
}
}  // namespace

float CreatureHubLinks::DeathScreenyCooldown(const GameManager& hub) {
    // The interface does not derive from Component, so only a run-time cast can cross to it; a
    // null component stays null.
    auto* timer = dynamic_cast<IDeathScreenshotTimer*>(Resolve(hub.screenshotController.Handle()));
    return timer ? timer->DeathScreenyCooldown() : 0.0f;
}

void CreatureHubLinks::TakeDeathScreenshot(const GameManager& hub) {
    if (engine::Component* controller = Resolve(hub.screenshotController.Handle()))
        controller->StartRoutine("TakeDeathScreenshot");
}

void CreatureHubLinks::DiscoverLifeformByName(const GameManager& hub, const std::string& lifeformName) {
    if (auto* discoverer = dynamic_cast<ILifeformDiscoverer*>(Resolve(hub.explorationManager.Handle())))
        discoverer->DiscoverLifeformByName(lifeformName);
}

void CreatureHubLinks::JoinFauna(GameManager& hub, engine::SceneObject& creature) {
    // Duplicates are not checked, and LeaveFauna erases just the first match, so every join needs
    // its own leave.
    hub.activeFauna.emplace_back(&creature);
}

void CreatureHubLinks::LeaveFauna(GameManager& hub, const engine::SceneObject& creature) {
    auto& fauna = hub.activeFauna;
    auto it =
        std::find_if(fauna.begin(), fauna.end(),
                     [&creature](const engine::Ref<engine::SceneObject>& r) { return r.Get() == &creature; });
    if (it != fauna.end()) fauna.erase(it);
}

}  // namespace Deeplume::AI
