#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/InGame/Camera/GameCamera.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Egg.h"
#include "game/InGame/Player/IPlayerDisplay.h"
#include "game/InGame/Player/Jelly.h"
#include "game/InGame/Player/JellyfishManager.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"
#include "tests/support/Sandbox.h"

namespace playertest {

// The in-game display as the player sees it: notes each request.
class TestDisplay : public engine::Component, public IPlayerDisplay {
public:
    std::vector<std::string> calls;
    void BlackMaskToBlack() override { calls.push_back("black"); }
    void BlackMaskToTransparent() override { calls.push_back("transparent"); }
    void HideEnergyBar() override { calls.push_back("hideEnergyBar"); }
    void HideScoreLabel() override { calls.push_back("hideScore"); }
    void HideStarButton() override { calls.push_back("hideStarButton"); }
    void ShowStarBalance(const std::string& text) override { calls.push_back("stars " + text); }
};

// A parasite as the player's clearing sees it: notes each "Detach" with its argument.
class TestParasite : public engine::Component {
public:
    std::vector<bool> detached;
    void Detach(bool isGameReset) { detached.push_back(isGameReset); }
    static void Reflect(engine::TypeBuilder<TestParasite>& t);
};

// Collects the log lines written while it lives.
class LogLines {
public:
    LogLines() {
        id_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
    }
    ~LogLines() { engine::Log::RemoveListener(id_); }
    bool HasError(const std::string& text) const {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> errors;

private:
    int id_;
};

constexpr float kFrame = 1.0f / 60.0f;

// A game scene in miniature: the hub with its tutorial manager, window controller and display, the main
// camera, the egg and the player from their templates, and (when asked) the roster. Content is the
// game's own, seen through a temporary root that adds a few test files.
class PlayerTest : public testsupport::Sandbox {
public:
    void SetUp() override;
    void TearDown() override;

    // The scene, with the roster choosing from `database` (none: the player keeps its defaults).
    void MakeScene(const char* database = nullptr);
    // Bodies that keep their velocity exactly: no damping, no gravity.
    void FreeFloating();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // A swipe of the given vector (screen units) straight to the player's handler.
    void Swipe(float x, float y) {
        engine::SwipeGesture g;
        g.vector = {x, y};
        jelly->OnSwipeEnd(g);
    }
    // Hatches and waits for the stroke lock to end, with the life started.
    void Hatch() {
        Swipe(0.0f, 1.0f);
        Seconds(0.6f);
    }
    engine::Vector2 Velocity() const { return body()->velocity(); }
    engine::Rigidbody2D* body() const { return player->GetComponent<engine::Rigidbody2D>(); }
    // A collider object of the test area: a solid or a trigger circle, with a tag, under `parent`.
    engine::SceneObject* Collider(const std::string& name, const std::string& tag, engine::Vector2 at,
                                  float radius, bool trigger, engine::Transform* parent = nullptr);
    void WriteFile(const std::filesystem::path& relative, const std::string& text);

    std::unique_ptr<engine::World> world;
    GameManager* hub = nullptr;
    TutorialManager* tutorial = nullptr;
    UserInterfaceController* ui = nullptr;
    TestDisplay* display = nullptr;
    GameCamera* camera = nullptr;
    engine::SceneObject* player = nullptr;
    Jelly* jelly = nullptr;
    Egg* egg = nullptr;
    JellyfishManager* roster = nullptr;
    int newGames = 0;
    int gameOvers = 0;
};

}  // namespace playertest
