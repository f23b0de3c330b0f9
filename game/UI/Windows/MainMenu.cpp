/*
 * Plays the main menu's entry and its two exits. Awake records where the bar, buttons and letters
 * rest. Each time the object is shown, OnEnable starts one routine for the buttons and one for the
 * title; both first put their elements back to those recorded places, then bring them in step by
 * step. DisableMainMenu runs an exit whose end reaches OnCloseAnimationFinished, which unlocks the
 * UI and hides the object, and OnDisable then kills the exit tweens that are left.
 */
#include "game/UI/Windows/MainMenu.h"

#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UITweener.h"
#include "game/InGame/GameManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
constexpr float kRiseHeight = 140.0f;
constexpr float kRiseTime = 1.0f;
constexpr float kDonationRiseTime = 2.0f;
// Used both ways: the title enters from this far above its base height and leaves by moving
// towards the same offset.
constexpr float kTitleDrop = 150.0f;
constexpr float kTitleDropTime = 4.5f;
constexpr float kNavBarDrop = 300.0f;
constexpr float kCloseTime = 0.2f;
constexpr float kPopTime = 0.15f;

// When each title letter appears, in seconds after the title starts to come down.
constexpr std::pair<int, float> kLetterTimes[] = {{3, 0.4f},  {7, 0.5f},  {4, 0.65f}, {0, 0.75f},
                                                  {2, 1.05f}, {6, 1.05f}, {5, 1.2f},  {1, 1.35f}};
}  // namespace

void MainMenu::Reflect(engine::TypeBuilder<MainMenu>& t) {
    t.Field("userInterfaceController", &MainMenu::userInterfaceController)
        .Field("MainTitle", &MainMenu::MainTitle)
        .Field("Letters", &MainMenu::Letters)
        .Field("letterTweens", &MainMenu::letterTweens)
        .Field("NavBar", &MainMenu::NavBar)
        .Field("shopButton", &MainMenu::shopButton)
        .Field("jellyfishButton", &MainMenu::jellyfishButton)
        .Field("abilitiesButton", &MainMenu::abilitiesButton)
        .Field("encyclopediaButton", &MainMenu::encyclopediaButton)
        .Field("optionsButton", &MainMenu::optionsButton)
        .Field("donationButton", &MainMenu::donationButton);
    // These names must match the strings passed to StartRoutine and StopRoutine.
    t.Routine("AnimateMainMenu", &MainMenu::AnimateMainMenu);
    t.Routine("AnimateTitle", &MainMenu::AnimateTitle);
}

void MainMenu::Awake() {
    // The menu lives in the window tree's template, which cannot name the controller on the hub.
    if (!userInterfaceController)
        if (GameManager* hub = GameManager::Instance())
            userInterfaceController = hub->userInterfaceController;
    // Resting places are read once here, because the rises and exits later move these same
    // objects.
    if (NavBar) NavBarStartPos = NavBar->transform.LocalPosition();
    for (MenuButton* b : {&shopButton, &jellyfishButton, &abilitiesButton, &encyclopediaButton,
                          &optionsButton, &donationButton})
        if (b->button) b->startPos = b->button->transform.LocalPosition();
    if (shopButton.button) {
        buttonStartYPos = shopButton.startPos.y;
        buttonStartScale = shopButton.button->transform.LocalScale();
    }
    // All six buttons rise from this one height, taken from the shop button: if it rests at y =
    // -200, each starts at -340 and then stops at its own resting height.
    buttonYFromAnim = buttonStartYPos - kRiseHeight;
    lettersStartLocPos.clear();
    // A missing letter still gets an entry, so that index i means the same letter in both lists
    // when ResetLetters reads them.
    for (const auto& letter : Letters)
        lettersStartLocPos.push_back(letter ? letter->transform.LocalPosition() : engine::Vector3{});
    totalLetters = static_cast<int>(Letters.size());
}

void MainMenu::Start() {
    // AnimateTitle reads this value only after its half-second wait, not in its first step.
    if (userInterfaceController) titleStartPos = userInterfaceController->mainTitleBasePosition;
}

void MainMenu::OnEnable() {
    StartRoutine("AnimateMainMenu");
    StartRoutine("AnimateTitle");
}

void MainMenu::OnDisable() {
    for (engine::Tween& t : closeTweens_) t.Kill();
    closeTweens_.clear();
}

void MainMenu::UnlockUI() {
    if (userInterfaceController) userInterfaceController->UnlockUI();
}

// Also false when there is no controller, in which case AnimateMainMenu stops after the shop
// button.
bool MainMenu::StillOnMainMenu() const {
    return userInterfaceController &&
           userInterfaceController->activeMenu == UserInterfaceController::MenuType::main;
}

// The entry moves MainTitle itself, while the exit without pops moves this first child, so the two
// never tween the same transform.
engine::Transform* MainMenu::TitleBody() const {
    if (!MainTitle || MainTitle->transform.ChildCount() == 0) return nullptr;
    return MainTitle->transform.GetChild(0);
}

void MainMenu::ResetElements() {
    if (NavBar) {
        NavBar->SetActive(true);
        if (NavBar->transform.ChildCount() > 0)
            NavBar->transform.GetChild(0)->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    for (MenuButton* b : {&shopButton, &jellyfishButton, &abilitiesButton, &encyclopediaButton,
                          &optionsButton, &donationButton}) {
        engine::SceneObject* button = b->button.Get();
        if (!button) continue;
        // Buttons stay hidden until Rise shows them one at a time.
        button->SetActive(false);
        // The pop exit shrinks five buttons to almost nothing, so their scale is restored from the
        // shop button's. The donation button is only hidden by that exit and keeps its own scale.
        if (b != &donationButton) button->transform.SetLocalScale(buttonStartScale);
        button->transform.SetLocalPosition(b->startPos);
    }
}

void MainMenu::Rise(MenuButton& b, float duration) {
    engine::SceneObject* button = b.button.Get();
    if (!button) return;
    // A rise left over from an earlier showing would otherwise pull against the new one on the
    // same transform.
    b.tween.Kill();
    b.tween = {};
    button->SetActive(true);
    b.tween = engine::Tween::LocalMoveY(button->transform, b.startPos.y, duration)
                  .From(buttonYFromAnim)
                  .SetEase(engine::Ease::OutExpo);
}

engine::Routine MainMenu::AnimateMainMenu() {
    ResetElements();
    co_await engine::Seconds(1.0f);
    // From here on the player can leave the menu while buttons are still to come, which is why the
    // menu state is checked again after each wait.
    UnlockUI();
    Rise(shopButton, kRiseTime);
    co_await engine::Seconds(0.2f);
    for (MenuButton* b : {&jellyfishButton, &abilitiesButton, &encyclopediaButton}) {
        if (!StillOnMainMenu()) co_return;
        Rise(*b, kRiseTime);
        co_await engine::Seconds(0.2f);
    }
    if (!StillOnMainMenu()) co_return;
    Rise(optionsButton, kRiseTime);
    co_await engine::Seconds(0.4f);
    if (!StillOnMainMenu()) co_return;
    Rise(donationButton, kDonationRiseTime);
}

void MainMenu::ResetLetters() {
    if (engine::Transform* body = TitleBody()) body->SetLocalPosition({0.0f, 0.0f, 0.0f});
    for (size_t i = 0; i < Letters.size(); ++i) {
        engine::SceneObject* letter = Letters[i].Get();
        if (!letter) continue;
        letter->transform.SetLocalPosition(lettersStartLocPos[i]);
        letter->SetActive(false);
        // letterTweens is matched to Letters by index and may be the shorter list.
        if (i < letterTweens.size())
            if (engine::UITweener* tween = letterTweens[i].Get()) {
                tween->ResetToBeginning();
                tween->PlayForward();
            }
    }
    // The pop exit switches the title off, so it has to be switched on again for the next entry.
    if (MainTitle) MainTitle->SetActive(true);
}

engine::Routine MainMenu::AnimateTitle() {
    ResetLetters();
    co_await engine::Seconds(0.5f);
    if (engine::SceneObject* title = MainTitle.Get()) {
        mainTitleTween.Kill();
        mainTitleTween = engine::Tween::LocalMoveY(title->transform, titleStartPos.y, kTitleDropTime)
                             .From(titleStartPos.y + kTitleDrop)
                             .SetEase(engine::Ease::OutExpo)
                             .SetUpdate(true);
    }
    float elapsed = 0.0f;
    for (auto [index, at] : kLetterTimes) {
        // The table holds absolute times, so each wait is only the difference from the previous
        // letter: 0.4 s, then 0.1 s, and none between letters 2 and 6, which share 1.05 s. The
        // entries must stay in ascending order of time.
        if (at > elapsed) co_await engine::Seconds(at - elapsed);
        elapsed = at;
        if (index < static_cast<int>(Letters.size()))
            if (engine::SceneObject* letter = Letters[index].Get()) letter->SetActive(true);
    }
}

void MainMenu::StopButtonTweens() {
    // Without this, the routine could still start rises for buttons that have not appeared yet.
    StopRoutine("AnimateMainMenu");
    // Forgotten rises would still carry their buttons up over the next window: they are stopped too.
    for (MenuButton* b : {&shopButton, &jellyfishButton, &abilitiesButton, &encyclopediaButton,
                          &optionsButton, &donationButton}) {
        b->tween.Kill();
        b->tween = {};
    }
}

// With popAnimation the buttons shrink away one after another; otherwise the navigation bar drops
// while the title lifts. In both cases one chosen tween reports the end, or the end is called
// directly when its object is missing.
void MainMenu::DisableMainMenu(bool popAnimation) {
    for (engine::Tween& t : closeTweens_) t.Kill();
    closeTweens_.clear();
    if (popAnimation) {
        if (donationButton.button) donationButton.button->SetActive(false);
        struct Pop {
            MenuButton* button;
            float delay;
        } pops[] = {{&shopButton, 0.0f},
                    {&jellyfishButton, 0.1f},
                    {&abilitiesButton, 0.2f},
                    {&encyclopediaButton, 0.4f},
                    {&optionsButton, 0.3f}};
        for (const Pop& p : pops) {
            engine::SceneObject* button = p.button->button.Get();
            if (!button) continue;
            engine::Tween t = engine::Tween::Scale(button->transform, vector3AlmostZero, kPopTime)
                                  .SetEase(engine::Ease::OutElastic)
                                  .SetDelay(p.delay)
                                  .SetUpdate(true)
                                  .OnPlay([] { engine::AudioSystem::Get().Play("Pop"); });
            // The close ends with the options button, at 0.3 + 0.15 = 0.45 s. The encyclopedia
            // button has the longest delay, 0.4 s, so its pop is cut short when the menu is
            // hidden.
            if (p.button == &optionsButton) t.OnComplete([this] { OnCloseAnimationFinished(); });
            closeTweens_.push_back(t);
        }
        // With no options button no tween would report the end, and the menu would stay up with
        // the UI still locked.
        if (!optionsButton.button) OnCloseAnimationFinished();
        if (MainTitle) MainTitle->SetActive(false);
        return;
    }
    if (NavBar) {
        closeTweens_.push_back(
            engine::Tween::LocalMoveY(NavBar->transform, NavBarStartPos.y - kNavBarDrop, kCloseTime)
                .SetUpdate(true)
                .OnPlay([] { engine::AudioSystem::Get().Play("Pop"); })
                .OnComplete([this] { OnCloseAnimationFinished(); }));
    } else {
        OnCloseAnimationFinished();
    }
    if (engine::Transform* body = TitleBody()) {
        // Starts the lift from the child's resting place; ResetLetters puts it back to zero at the
        // next entry.
        body->SetLocalPosition({0.0f, 0.0f, 0.0f});
        float baseY = userInterfaceController ? userInterfaceController->mainTitleBasePosition.y : 0.0f;
        closeTweens_.push_back(engine::Tween::LocalMoveY(*body, baseY + kTitleDrop, kCloseTime)
                                   .SetEase(engine::Ease::OutExpo)
                                   .SetUpdate(true));
    }
}

void MainMenu::OnCloseAnimationFinished() {
    // ResetElements only resets the bar's first child, so the bar itself must be returned here
    // after its drop.
    if (NavBar) NavBar->transform.SetLocalPosition(NavBarStartPos);
    UnlockUI();
    // Hiding the menu also stops the close tweens still running (OnDisable).
    gameObject().SetActive(false);
}
