/*
 * Computes, pays and presents star rewards, and spawns timed effects. Paying and presenting are
 * separate: StarCollected puts nothing in the wallet, so callers settle the payment themselves
 * before calling it.
 */
#include "game/InGame/Collectibles/Pickups.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Data/Wallet.h"
#include "game/UI/Windows/UserInterfaceController.h"

void Pickups::SpawnEffect(engine::World& world, const std::string& fx, engine::Vector3 at,
                          engine::Quaternion rotation, float seconds) {
    engine::SpawnPool& effects = engine::Pools::Get(world).Pool(Deeplume::Constants::SpawnPoolNames::Effects);
    engine::SceneObject* spawned = effects.Spawn(fx, at, rotation).Get();
    if (spawned && seconds > 0.0f) effects.Despawn(spawned, seconds);
}

int Pickups::DoubledStarAt(int balance) {
    return FittingReward(balance, kDoubledStar);
}

int Pickups::FittingReward(int balance, int reward) {
    // The reward is the difference between two clamped balances: at 998 with a reward of 2, 1000
    // is cut to 999 and 1 remains. The sum is widened to long long so that it cannot overflow
    // before the clamp.
    return Wallet::ClampBalance(static_cast<long long>(balance) + reward) - Wallet::ClampBalance(balance);
}

int Pickups::PayDoubledStar(GameManager* hub) {
    int reward = DoubledStarAt(Wallet::Stars());
    // A true result from AddStars counts as a refusal, so the run's count below grows only by
    // stars really paid.
    if (reward <= 0 || Wallet::AddStars(reward)) return 0;  // full, or refused: nothing was added
    if (hub) hub->starsCollected += reward;
    return reward;
}

void Pickups::StarCollected(engine::World& world, GameManager* hub, const std::string& fx, engine::Vector3 at,
                            const std::string& sfx, bool counts) {
    if (hub && hub->userInterfaceController) hub->userInterfaceController->AddCollectedStar();
    SpawnEffect(world, fx, at, engine::Quaternion::identity(), kStarEffectSeconds);
    engine::AudioSystem::Get().Play(sfx);
    if (counts) AchievementManager::IncrementAchievementById(AchievementsIds::fullOfStars(), 1);
}
