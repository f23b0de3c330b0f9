#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/World.h"
#include "tests/support/Sandbox.h"

class GameManager;
class Jelly;
class TutorialManager;
class ExplorationManager;
namespace engine {
class SpawnPool;
}

namespace pickups {

constexpr float kFrame = 1.0f / 60.0f;

// The game scene's parts a pickup talks to: the saved-game service, the hub with its tutorial and
// exploration managers, the hatched player from its template (its light held steady), and the game
// services signed in so that achievement steps can be read back; the game's own content.
class PickupTest : public testsupport::Sandbox {
public:
    void SetUp() override;
    void TearDown() override { world.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // The player at `at`, swimming freely at `velocity` (no drag, no gravity, no strokes).
    void Launch(engine::Vector2 at, engine::Vector2 velocity);
    // Holds the player still, out of everything's way.
    void Park();
    engine::SceneObject* Place(const std::string& templateName, engine::Vector2 at, float angle = 0.0f);
    engine::SceneObject* SpawnLoose(const std::string& templateName, engine::Vector2 at, float angle = 0.0f);
    engine::SpawnPool& Pool(const char* name) const;
    void SetStars(int balance) const;
    static int AchievementSteps(const std::string& id);

    std::unique_ptr<engine::World> world;
    GameManager* hub = nullptr;
    TutorialManager* tutorial = nullptr;
    ExplorationManager* exploration = nullptr;
    engine::SceneObject* player = nullptr;
    Jelly* jelly = nullptr;
};

}  // namespace pickups
