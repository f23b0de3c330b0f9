/*
 * Binds the component to a hub, hooks its game-over event while enabled, and loads stored
 * incentive values on request. Awake fills in a missing hub, and without one OnEnable and
 * OnDisable do nothing. InitializeIncentives stands apart, registered as a message and not called
 * by the other methods; until it runs, the fields it loads keep their defaults.
 */
#include "game/Services/Ads/IncentiveManager.h"

#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "game/InGame/GameManager.h"

void IncentiveManager::Reflect(engine::TypeBuilder<IncentiveManager>& t) {
    t.Field("gameManager", &IncentiveManager::gameManager)
        .Field("ratePopUpGO", &IncentiveManager::ratePopUpGO)
        .Field("ratePopUpTsfm", &IncentiveManager::ratePopUpTsfm)
        .Field("totalRatePopUps", &IncentiveManager::totalRatePopUps)
        .Field("IncentiveWindow", &IncentiveManager::IncentiveWindow)
        .Field("IncentiveLbl", &IncentiveManager::IncentiveLbl)
        .Field("IncentiveRewardLbl", &IncentiveManager::IncentiveRewardLbl)
        .Field("timeBeforeAnswer", &IncentiveManager::timeBeforeAnswer)
        .Field("incentiveInterval", &IncentiveManager::incentiveInterval)
        .Field("selectedIncentive", &IncentiveManager::selectedIncentive);
    t.Message("InitializeIncentives", &IncentiveManager::InitializeIncentives);
}

void IncentiveManager::Awake() {
    // A hub already assigned wins; the component's own object is only the fallback.
    if (!gameManager) gameManager = GetComponent<GameManager>();
}

void IncentiveManager::OnEnable() {
    if (gameManager) gameManager->OnGameOver.Add(this, &IncentiveManager::OnGameOver);
}

void IncentiveManager::OnDisable() {
    // Must name the same object and method as the Add in OnEnable, or the handler would stay
    // hooked.
    if (gameManager) gameManager->OnGameOver.Remove(this, &IncentiveManager::OnGameOver);
}

void IncentiveManager::InitializeIncentives() {
    using engine::PlayerPrefs;
    // A missing key reads as 0, which is also the field's default.
    lastIncentiveTime = PlayerPrefs::GetInt("LIT", 0);
    hasLikedOnFacebook = PlayerPrefs::GetInt("LOF", 0);
    hasFollowedOnTwitter = PlayerPrefs::GetInt("FOT", 0);
    // Deleted without being read, so later calls find no key and skip this.
    if (PlayerPrefs::HasKey("ReviveCounter")) PlayerPrefs::DeleteKey("ReviveCounter");
    // Read and discarded: the counters of an older advert scheme.
    if (PlayerPrefs::HasKey("GAC")) (void)PlayerPrefs::GetInt("GAC");
    if (PlayerPrefs::HasKey("GAT")) (void)PlayerPrefs::GetInt("GAT");
    if (PlayerPrefs::HasKey("CWAI")) (void)PlayerPrefs::GetBool("CWAI");
}
