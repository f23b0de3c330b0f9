#pragma once
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"
#include "tests/support/Sandbox.h"

// The game scene's windows without the rest of the scene: the real window tree, and the hub's object with
// the tutorial manager, the window controller and the hub.
class WindowsTest : public testsupport::Sandbox {
protected:
    using Menu = UserInterfaceController::MenuType;
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::PlayerPrefs::SetBool("SGO", true);  // no start gift: the tests set the balance
        world = std::make_unique<engine::World>();
        tree = world->Instantiate("UserInterface");
        ASSERT_NE(tree, nullptr);
        engine::SceneObject* o = world->CreateObject("Manager");
        o->tag = "GameManager";
        o->SetActive(false);
        tutorial = o->AddComponent<TutorialManager>();
        ui = o->AddComponent<UserInterfaceController>();
        hub = o->AddComponent<GameManager>();
        AddToScene(*o);
        o->SetActive(true);
        Frames(1);
    }
    // A fixture's own objects and hub components, added before the hub's object wakes.
    virtual void AddToScene(engine::SceneObject& /*manager*/) {}
    void TearDown() override { world.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Past the opening of the scene: the main menu shown and its lock released.
    void OnMainMenu() {
        Seconds(3.7f);
        ASSERT_EQ(ui->activeMenu, Menu::main);
        ASSERT_FALSE(ui->UILock);
    }
    // Puts the controller in a state directly, with nothing moving and nothing locked.
    void Force(Menu active, Menu last = Menu::main) {
        engine::Tweens::Get().KillAll();
        ui->activeMenu = active;
        ui->lastMenu = last;
        ui->UILock = false;
        hub->ResumeGame();
    }
    bool Shown(const engine::Ref<engine::SceneObject>& o) const { return o && o->activeSelf(); }

    std::unique_ptr<engine::World> world;
    engine::SceneObject* tree = nullptr;
    TutorialManager* tutorial = nullptr;
    UserInterfaceController* ui = nullptr;
    GameManager* hub = nullptr;
};
