/*
 * Polls the wallet on a real-time interval, keeps the answer in adAvailable, and passes that
 * answer to AdRewardTap when tapped. A tap therefore acts on the last check, not on a fresh one.
 */
#include "game/UI/Buttons/VideoAdButton.h"

#include "engine/core/Time.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Data/Wallet.h"
#include "game/UI/Buttons/AdRewardTap.h"

void VideoAdButton::Reflect(engine::TypeBuilder<VideoAdButton>& t) {
    t.Field("AdAvailableDisplay", &VideoAdButton::AdAvailableDisplay);
    t.Field("AdUnavailableDisplay", &VideoAdButton::AdUnavailableDisplay);
    t.Field("checkInterval", &VideoAdButton::checkInterval);
    t.Message("OnClick", &VideoAdButton::OnClick);
}

void VideoAdButton::Awake() {
    ombrel = Ombrel::Instance();
}

void VideoAdButton::OnEnable() {
    // Starts as unavailable and restarts the interval, so the first check comes more than
    // checkInterval seconds after enabling.
    adAvailable = false;
    lastCheckTime = engine::Time::realtimeSinceStartup();
}

void VideoAdButton::Update() {
    float now = engine::Time::realtimeSinceStartup();
    if (now - lastCheckTime <= checkInterval) return;
    lastCheckTime = now;
    Check();
}

void VideoAdButton::Check() {
    // A reward adds two stars: below 998 they still fit under the cap.
    bool available = Wallet::Stars() < Wallet::MaxBalance - 1;
    // The displays are touched only when the answer changes: going from 997 to 998 stars switches
    // them to unavailable.
    if (available != adAvailable) AdRewardTap::Show(available, AdAvailableDisplay, AdUnavailableDisplay);
    adAvailable = available;
}

void VideoAdButton::OnClick() {
    AdRewardTap::Apply(adAvailable, ombrel.Get(), AdAvailableDisplay, AdUnavailableDisplay);
}
