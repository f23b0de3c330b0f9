#pragma once
#include "engine/tween/Tween.h"

class UserInterfaceController;

// The in-game display of the controller: the energy bar's entry, the score label, the star labels
// (at least three digits, capped at 999) and the flight of a collected star to the star button. The
// window labels' count-ups run in real time; the display's own animations in game time.
class UIInGameDisplay {
public:
    static constexpr int kMaxShownStars = 999;

    explicit UIInGameDisplay(UserInterfaceController& owner) : ui_(owner) {}

    void RefreshStarsLabels();
    void RefreshShop();
    void UpdateStarLabel(float value);
    void UpdateAbilitiesStarLabel(float value);
    // Bar, background, score label and star button hidden, ready to come in.
    void HideElements();
    void ShowEnergyBar();
    void ShowScoreLabel();
    void ShowStarButton();
    void AddCollectedStar();
    void SetCollectedStarOpacity(float alpha);

private:
    void OnCollectedStarAnimComplete();

    UserInterfaceController& ui_;
    engine::Tween shopPunch_, shopCount_, abilitiesCount_, scoreTween_;
    engine::Tween starMove_, starScale_, starFade_;
};
