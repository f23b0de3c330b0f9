#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {
class SceneObject;
}
class GameManager;
class UserInterfaceController;

// The share control of the game-over screen: a tap hands the watermarked death picture and the score
// text to the platform's share sheet. The picture is read at the tap, since its watermark is composed a
// few frames after the window opens.
class ButtonShareScore : public engine::UIEventReceiver {
public:
    enum class shareModes { Intent = 0, Facebook = 1, Twitter = 2, GooglePlus = 3, Whatsapp = 4 };
    static const char* ShareModeName(shareModes mode);
    static constexpr const char* kSubject = "Deeplume";

    engine::Ref<GameManager> gameManager;
    engine::Ref<UserInterfaceController> userInterfaceController;
    // Only the platform's own sheet shares; the other modes are kept for the scenes that name them.
    shareModes shareMode = shareModes::Intent;
    engine::Ref<engine::SceneObject> shareIconIOS;
    engine::Ref<engine::SceneObject> shareIconAndroid;
    // Tapped since the button was last enabled (the analytics event goes once).
    bool clicked = false;
    std::string textToShare;

    void OnClick();
    void ShareScore();

    void Awake() override;
    void OnEnable() override;
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<ButtonShareScore>& t);
};
