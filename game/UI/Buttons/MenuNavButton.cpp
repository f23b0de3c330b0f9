/*
 * Switches from one menu to another, either at once or through the AnimateClose routine, depending
 * on the two animate flags. OnClick starts the switch and then handles the mask, sound and message
 * without waiting for the routine to finish. References are looked up again at each use, since a
 * menu may be gone by then.
 */
#include "game/UI/Buttons/MenuNavButton.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/InGame/GameManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
constexpr float kSlide = 0.5f;
constexpr float kCloseWait = 0.7f;
}  // namespace

void MenuNavButton::Reflect(engine::TypeBuilder<MenuNavButton>& t) {
    t.Field("actualMenu", &MenuNavButton::actualMenu)
        .Field("targetMenu", &MenuNavButton::targetMenu)
        .Field("animateClose", &MenuNavButton::animateClose)
        .Field("toY", &MenuNavButton::toY)
        .Field("animateOpen", &MenuNavButton::animateOpen)
        .Field("fromY", &MenuNavButton::fromY)
        .Field("openDelay", &MenuNavButton::openDelay)
        .Field("activateBlackMask", &MenuNavButton::activateBlackMask)
        .Field("disableBlackMask", &MenuNavButton::disableBlackMask)
        .Field("playSound", &MenuNavButton::playSound)
        .Field("soundName", &MenuNavButton::soundName)
        .Field("sendMessage", &MenuNavButton::sendMessage)
        .Field("message", &MenuNavButton::message)
        .Field("messageTarget", &MenuNavButton::messageTarget);
    t.Message("OnClick", &MenuNavButton::OnClick);
    t.Routine("AnimateClose", &MenuNavButton::AnimateClose);
}

void MenuNavButton::Awake() {
    if (engine::SceneObject* manager = world().Find("Manager", true))
        GManager = manager->GetComponent<GameManager>();
    // Remembers whether a menu to leave was set at the start; assigning actualMenu later does not
    // update it.
    hasActualMenu = static_cast<bool>(actualMenu);
}

void MenuNavButton::OnClick() {
    if (engine::Tweens* tweens = engine::Tweens::Current()) tweens->KillAll();
    // One flag is enough to take the routine, which also does the plain half of the switch for the
    // menu that does not slide.
    if (animateClose || animateOpen) {
        StartRoutine("AnimateClose");
    } else {
        if (targetMenu) targetMenu->SetActive(true);
        if (hasActualMenu && actualMenu) actualMenu->SetActive(false);
    }
    UserInterfaceController* ui = GManager ? GManager->userInterfaceController.Get() : nullptr;
    // Activating wins when both mask flags are set.
    if (ui && activateBlackMask)
        ui->ToggleBlackMask(true);
    else if (ui && disableBlackMask)
        ui->ToggleBlackMask(false);
    if (playSound) engine::AudioSystem::Get().Play(soundName);
    if (sendMessage && messageTarget && !message.empty()) messageTarget->SendMessage(message, {}, true);
}

engine::Routine MenuNavButton::AnimateClose() {
    if (engine::SceneObject* target = targetMenu.Get()) {
        // The menu may still be displaced by an earlier slide, so it starts from the origin.
        target->transform.SetPosition({0.0f, 0.0f, 0.0f});
        target->SetActive(true);
        if (animateOpen)
            engine::Tween::MoveY(target->transform, 0.0f, kSlide)
                .From(fromY)
                .SetEase(engine::Ease::OutExpo)
                .SetDelay(openDelay)
                .SetUpdate(true);
    }
    if (hasActualMenu) {
        if (animateClose) {
            if (engine::SceneObject* actual = actualMenu.Get())
                engine::Tween::MoveY(actual->transform, toY, kSlide)
                    .SetEase(engine::Ease::InOutExpo)
                    .SetUpdate(true);
            // The wait outlasts both slides: with openDelay 0.3 the new menu arrives at 0.8 s and
            // the old one is hidden at 1.0 s. Without animateClose there is no wait and the old
            // menu disappears at once.
            co_await engine::Seconds(openDelay + kCloseWait);
        }
        if (engine::SceneObject* actual = actualMenu.Get()) {
            // Undoes the slide to toY, so the menu is back in place when it is next shown.
            actual->transform.SetPosition({0.0f, 0.0f, 0.0f});
            actual->SetActive(false);
        }
    }
    co_await engine::NextFixedStep();
}
