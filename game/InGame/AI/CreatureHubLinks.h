#pragma once
#include <string>

class GameManager;
namespace engine {
class SceneObject;
}

// What the death-picture controller offers the creatures: the time before which no new attack picture
// is taken. The controller implements it.
class IDeathScreenshotTimer {
public:
    virtual ~IDeathScreenshotTimer() = default;
    virtual float DeathScreenyCooldown() const = 0;
};

// What the exploration manager offers the creatures: recording a lifeform the player has met.
class ILifeformDiscoverer {
public:
    virtual ~ILifeformDiscoverer() = default;
    virtual void DiscoverLifeformByName(const std::string& lifeformName) = 0;
};

namespace Deeplume::AI {

// The creatures' few calls into the hub's neighbours, in one place: each finds the neighbour through
// the hub's reference and does nothing when the scene has none.
class CreatureHubLinks {
public:
    // The screenshot controller's cooldown; 0 (no wait) without a controller that tells it.
    static float DeathScreenyCooldown(const GameManager& hub);
    // Starts "TakeDeathScreenshot" on the hub's screenshot controller.
    static void TakeDeathScreenshot(const GameManager& hub);
    static void DiscoverLifeformByName(const GameManager& hub, const std::string& lifeformName);
    // The hub's list of enabled creatures (`activeFauna`): joined when enabled, left when disabled.
    static void JoinFauna(GameManager& hub, engine::SceneObject& creature);
    static void LeaveFauna(GameManager& hub, const engine::SceneObject& creature);
};

}  // namespace Deeplume::AI
