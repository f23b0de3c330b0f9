#include "game/InGame/AI/CreatureHubLinks.h"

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

}  // namespace Deeplume::AI
