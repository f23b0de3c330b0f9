/*
 * Passes taps to AdRewardTap with the stored availability flag and both displays. Nothing here
 * sets that flag to true, and each enabling clears it.
 */
#include "game/UI/Buttons/WatchVideoAdButton.h"

#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/UI/Buttons/AdRewardTap.h"

void WatchVideoAdButton::Reflect(engine::TypeBuilder<WatchVideoAdButton>& t) {
    t.Field("AdAvailableDisplay", &WatchVideoAdButton::AdAvailableDisplay);
    t.Field("AdUnavailableDisplay", &WatchVideoAdButton::AdUnavailableDisplay);
    t.Message("OnClick", &WatchVideoAdButton::OnClick);
}

void WatchVideoAdButton::Awake() {
    ombrel = Ombrel::Instance();
}

void WatchVideoAdButton::OnClick() {
    AdRewardTap::Apply(adAvailable, ombrel.Get(), AdAvailableDisplay, AdUnavailableDisplay);
}
