/*
 * Decides what a tap does from the availability flag and the star balance, and switches the two
 * displays to match when the tap is refused. Apply writes to the caller's flag and only ever
 * clears it.
 */
#include "game/UI/Buttons/AdRewardTap.h"

#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Data/Wallet.h"

void AdRewardTap::Apply(bool& adAvailable, Ombrel* play,
                        const engine::Ref<engine::SceneObject>& availableDisplay,
                        const engine::Ref<engine::SceneObject>& unavailableDisplay) {
    int balance = Wallet::Stars();
    // The highest balance that passes is 997: 997 + 2 is 999, while 998 + 2 reaches 1000 and is
    // refused.
    if (adAvailable && balance + 2 < 1000) {
        if (play) play->LastBalance = static_cast<float>(balance);
        return;
    }
    Show(false, availableDisplay, unavailableDisplay);
    adAvailable = false;
}

void AdRewardTap::Show(bool available, const engine::Ref<engine::SceneObject>& availableDisplay,
                       const engine::Ref<engine::SceneObject>& unavailableDisplay) {
    if (availableDisplay) availableDisplay->SetActive(available);
    if (unavailableDisplay) unavailableDisplay->SetActive(!available);
}
