#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

class GameManager;

// A configurable switch between two menus: shows `targetMenu` and hides `actualMenu`, sliding them
// when asked, with the black mask, a sound and a message as options. It clears every running tween
// first, so the window it leaves stops where it is.
class MenuNavButton : public engine::UIEventReceiver {
public:
    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> actualMenu;
    bool hasActualMenu = false;
    engine::Ref<engine::SceneObject> targetMenu;
    bool animateClose = false;
    float toY = 3.0f;
    bool animateOpen = false;
    float fromY = -3.0f;
    float openDelay = 0.0f;
    bool activateBlackMask = false;
    bool disableBlackMask = false;
    bool playSound = false;
    std::string soundName = "Pop";
    bool sendMessage = false;
    std::string message;
    engine::Ref<engine::SceneObject> messageTarget;

    void OnClick();

    void Awake() override;
    void OnPointerClick(const engine::UIPointerEvent& e) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<MenuNavButton>& t);

private:
    engine::Routine AnimateClose();
};
