#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "tests/support/Sandbox.h"

class GameManager;
class Jelly;
class TutorialManager;
class DiscoveryNotification;
namespace Deeplume::Services::GameSaving {
class GameSaver;
class SavedGame;
}  // namespace Deeplume::Services::GameSaving

namespace exploration {

constexpr float kFrame = 1.0f / 60.0f;

// The game scene's discovery parts: the saved-game service (with an optional stored record), the hub
// with its tutorial manager and exploration manager, the toast under a UI root, the egg and the
// player from their templates, over the game's own content and a fresh data folder.
class ExplorationTest : public testsupport::Sandbox {
public:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene; `storedRecord` (JSON) is the local saved game found at start.
    void MakeScene(const std::string& storedRecord = "");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Hatches the player out of its egg and holds it still where it is.
    void Hatch();
    // A marker for `lifeform` on a new object at `at`, enabled at once unless asked otherwise.
    Discovery* Marker(const std::string& lifeform, engine::Vector2 at, int method, bool active = true);
    void PutPlayerAt(engine::Vector2 at);

    Deeplume::Services::GameSaving::SavedGame& Saved() const;
    // The local copy as last written to the preferences file.
    std::string LocalTextOnDisk() const;
    bool ToastShown() const { return toastObject && toastObject->activeInHierarchy(); }

    std::unique_ptr<engine::World> world;
    Deeplume::Services::GameSaving::GameSaver* saver = nullptr;
    GameManager* hub = nullptr;
    TutorialManager* tutorial = nullptr;
    ExplorationManager* manager = nullptr;
    DiscoveryNotification* toast = nullptr;
    engine::SceneObject* toastObject = nullptr;
    engine::SceneObject* player = nullptr;
    Jelly* jelly = nullptr;
};

}  // namespace exploration
