/*
 * Keeps the star labels in step with the wallet and animates the energy bar, the score label and a
 * collected star. HideElements collapses the parts to the state from which ShowEnergyBar and
 * ShowScoreLabel grow them. A collected star flies to the star button, and its landing refreshes
 * the labels and shows the button. The engine::Tween handles are members, killed before they are
 * replaced, so an old animation does not fight the new one. Widgets are looked up at each use and
 * skipped when absent.
 */
#include "game/UI/Windows/UIInGameDisplay.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIText.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Data/Wallet.h"
#include "game/UI/Buttons/StarButton.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
constexpr float kShopPunchTime = 0.3f;
constexpr float kShopCountTime = 0.5f;
constexpr float kAbilitiesCountTime = 0.3f;
constexpr float kEnergyBarTime = 0.5f;
constexpr float kScoreTime = 1.0f;
constexpr float kStarFlight = 0.3f;
constexpr float kStarGrow = 0.25f;
constexpr float kStarGrownScale = 1.4f;
constexpr float kStarFadeIn = 0.1f;
const engine::Vector3 kStarLanding{-20.0f, -25.0f, 0.0f};
const engine::Vector3 kLabelPunch{0.25f, 0.25f, 1.0f};

// An active window under an inactive parent counts as hidden here, since the whole hierarchy is
// tested.
bool Shown(const engine::Ref<engine::SceneObject>& o) {
    return o && o->activeInHierarchy();
}

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}
}  // namespace

void UIInGameDisplay::RefreshStarsLabels() {
    int balance = std::min(Wallet::Stars(), kMaxShownStars);
    std::string text = engine::UIText::ThreeDigits(balance);
    // The count-ups start from LastBalance, or from 0 without an Ombrel_Instance. With 1200 stars
    // and a LastBalance of 990, the labels count from 990 to the cap of 999.
    float lastBalance = ui_.Ombrel_Instance ? ui_.Ombrel_Instance->LastBalance : 0.0f;

    if (engine::UILabel* shop = ui_.shopStarsLbl.Get(); shop && Shown(ui_.ShopWindow)) {
        // A punch cut off midway leaves the label at an odd scale, so the scale is put back to 1
        // before the next punch starts from it.
        shopPunch_.Kill();
        shop->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        shopPunch_ = engine::Tween::PunchScale(shop->transform(), kLabelPunch, kShopPunchTime, 2, 0.0f)
                         .SetUpdate(true);
        shopCount_.Kill();
        shopCount_ = engine::Tween::Value(lastBalance, static_cast<float>(balance), kShopCountTime,
                                          [this](float v) { UpdateStarLabel(v); })
                         .SetUpdate(true)
                         .SetTarget(shop);
    }
    if (engine::UILabel* abilities = ui_.abilitiesStarsLbl.Get()) {
        // The old count is killed even when the window is hidden, or its next step would overwrite
        // the text written directly below.
        abilitiesCount_.Kill();
        if (Shown(ui_.abilitiesWindow))
            abilitiesCount_ =
                engine::Tween::Value(lastBalance, static_cast<float>(balance), kAbilitiesCountTime,
                                     [this](float v) { UpdateAbilitiesStarLabel(v); })
                    .SetUpdate(true)
                    .SetTarget(abilities);
        else
            abilities->SetText(text);
    }
    // The label is left alone while the game-over window is on screen, where the star count is
    // rolled up separately.
    if (engine::UILabel* won = ui_.starsWonLabel.Get(); won && !Shown(ui_.GameOverPanel)) won->SetText(text);
    if (StarButton* button = ui_.starButton.Get()) button->AddStars(text);
}

// Called for each step of the count-up with a fractional value. Halves go to the even neighbour,
// so 42.5 shows as 042 and 43.5 as 044.
void UIInGameDisplay::UpdateStarLabel(float value) {
    if (engine::UILabel* label = ui_.shopStarsLbl.Get())
        label->SetText(engine::UIText::ThreeDigits(engine::UIText::RoundHalfToEven(value)));
}

void UIInGameDisplay::UpdateAbilitiesStarLabel(float value) {
    if (engine::UILabel* label = ui_.abilitiesStarsLbl.Get())
        label->SetText(engine::UIText::ThreeDigits(engine::UIText::RoundHalfToEven(value)));
}

void UIInGameDisplay::RefreshShop() {
    if (engine::UILabel* label = ui_.shopStarsLbl.Get())
        label->SetText(engine::UIText::ThreeDigits(Wallet::Stars()));
}

void UIInGameDisplay::HideElements() {
    // The grow tween is stopped first, as it would otherwise go on widening the bar after the
    // reset below.
    if (engine::TweenScale* tween = ui_.energyBarTween.Get()) tween->SetEnabled(false);
    engine::UISprite* bar = ui_.energyBar.Get();
    Show(bar, false);
    Show(ui_.energyBarBgrd.Get(), false);
    if (bar) {
        // Only the width collapses; height and depth keep their values, so ShowEnergyBar grows the
        // bar sideways from nothing.
        engine::Vector3 s = bar->transform().LocalScale();
        bar->transform().SetLocalScale({0.0f, s.y, s.z});
    }
    if (engine::UILabel* score = ui_.scoreLbl.Get()) {
        scoreTween_.Kill();
        Show(score, false);
        score->transform().SetLocalScale(ui_.vector3AlmostZero);
    }
    if (engine::SceneObject* star = ui_.starButtonGO.Get()) star->SetActive(false);
}

void UIInGameDisplay::ShowEnergyBar() {
    engine::UISprite* bar = ui_.energyBar.Get();
    Show(bar, true);
    Show(ui_.energyBarBgrd.Get(), true);
    if (bar)
        ui_.energyBarTween = engine::TweenScale::Begin(bar->gameObject(), kEnergyBarTime, {1.0f, 1.0f, 1.0f},
                                                       engine::UITweenMethod::EaseOut);
}

void UIInGameDisplay::ShowScoreLabel() {
    engine::UILabel* score = ui_.scoreLbl.Get();
    if (!score) return;
    Show(score, true);
    scoreTween_.Kill();
    scoreTween_ =
        engine::Tween::Scale(score->transform(), 1.0f, kScoreTime).SetEase(engine::Ease::OutElastic);
}

void UIInGameDisplay::ShowStarButton() {
    RefreshStarsLabels();
    if (engine::SceneObject* star = ui_.starButtonGO.Get()) star->SetActive(true);
}

void UIInGameDisplay::SetCollectedStarOpacity(float alpha) {
    if (engine::UISprite* star = ui_.collectedStar.Get()) star->SetAlpha(alpha);
}

// Restarts the flight from the local origin at scale 1, even if an earlier star is still under
// way. Without both the star and the button nothing happens, so the labels are not refreshed here
// either.
void UIInGameDisplay::AddCollectedStar() {
    engine::UISprite* star = ui_.collectedStar.Get();
    engine::SceneObject* button = ui_.starButtonGO.Get();
    if (!star || !button) return;
    engine::Transform& t = star->transform();
    starMove_.Kill();
    starScale_.Kill();
    starFade_.Kill();
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    star->gameObject().SetActive(true);
    // The button may sit in a corner of its own: its place is taken in the star's space.
    engine::Transform* parent = t.Parent();
    engine::Vector3 buttonAt = button->transform.Position();
    // With the button at (300, 400, 0) in the parent's space, the star lands at (280, 375, 0).
    // Without a parent, local and world space are the same.
    engine::Vector3 landing = (parent ? parent->InverseTransformPoint(buttonAt) : buttonAt) + kStarLanding;
    // The move is the longest of the three tweens (0.3 s against 0.25 and 0.1), so the star is
    // fully grown and opaque when its completion hides it.
    starMove_ = engine::Tween::LocalMove(t, landing, kStarFlight).OnComplete([this] {
        OnCollectedStarAnimComplete();
    });
    starScale_ = engine::Tween::Scale(t, kStarGrownScale, kStarGrow);
    starFade_ = engine::Tween::Value(0.0f, 1.0f, kStarFadeIn, [this](float a) { SetCollectedStarOpacity(a); })
                    .SetEase(engine::Ease::InExpo)
                    .SetTarget(star);
}

void UIInGameDisplay::OnCollectedStarAnimComplete() {
    if (engine::SceneObject* star = ui_.collectedStarGO.Get()) star->SetActive(false);
    RefreshStarsLabels();
    ShowStarButton();
}
