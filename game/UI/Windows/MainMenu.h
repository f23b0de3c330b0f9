#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class UITweener;
}
class UserInterfaceController;

// The title screen: the title's letters popping in one by one as the title comes down, the navigation
// bar and the six buttons rising into place one after the other. The entry animations run each time
// the menu object is shown; the controller calls the close animations when it leaves the main menu.
class MainMenu : public engine::Component {
public:
    // One of the six buttons: its object, its resting place and its running rise.
    struct MenuButton {
        engine::Ref<engine::SceneObject> button;
        engine::Vector3 startPos;
        engine::Tween tween;
        static void Fields(engine::StructFields<MenuButton>& f) { f.Field("button", &MenuButton::button); }
    };

    engine::Ref<UserInterfaceController> userInterfaceController;
    engine::Vector3 vector3AlmostZero{0.01f, 0.01f, 0.01f};
    engine::Ref<engine::SceneObject> MainTitle;
    engine::Tween mainTitleTween;
    engine::Vector3 titleStartPos;
    std::vector<engine::Ref<engine::SceneObject>> Letters;
    std::vector<engine::Ref<engine::UITweener>> letterTweens;
    std::vector<engine::Vector3> lettersStartLocPos;
    int totalLetters = 0;
    engine::Ref<engine::SceneObject> NavBar;
    engine::Vector3 NavBarStartPos;
    MenuButton shopButton, jellyfishButton, abilitiesButton, encyclopediaButton, optionsButton,
        donationButton;
    float buttonStartYPos = 0.0f;
    float buttonYFromAnim = 0.0f;
    engine::Vector3 buttonStartScale{1.0f, 1.0f, 1.0f};

    void StopButtonTweens();
    void DisableMainMenu(bool popAnimation);
    void UnlockUI();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<MainMenu>& t);

private:
    engine::Routine AnimateMainMenu();
    engine::Routine AnimateTitle();
    void ResetElements();
    void ResetLetters();
    void Rise(MenuButton& b, float duration);
    bool StillOnMainMenu() const;
    void OnCloseAnimationFinished();
    engine::Transform* TitleBody() const;

    std::vector<engine::Tween> closeTweens_;
};
