#include "game/InGame/Collectibles/CollectibleStar.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLazySpawner.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Data/Wallet.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace Deeplume::Currency {

using Constants::SpawnPoolNames;

void CollectibleStar::Reflect(engine::TypeBuilder<CollectibleStar>& t) {
    t.Field("FX_Collected", &CollectibleStar::FX_Collected);
    t.Field("SFX_Collected", &CollectibleStar::SFX_Collected);
}

int CollectibleStar::RewardAt(int balance) {
    if (balance > Wallet::MaxBalance - 1) return 0;
    return balance == Wallet::MaxBalance - 1 ? 1 : kReward;
}

void CollectibleStar::Awake() {
    gameManager = GameManager::Instance();
    thisTransform = &transform();
}

void CollectibleStar::OnEnable() {
    triggered = false;
}

void CollectibleStar::OnTriggerEnter2D(engine::Collider2D& other) {
    if (triggered || !other.CompareTag(Constants::TagStrings::Player)) return;
    int reward = RewardAt(Wallet::Stars());
    if (reward == 0) return;
    if (Wallet::AddStars(reward)) return;  // refused: nothing was added, the star stays
    if (GameManager* hub = gameManager.Get()) hub->starsCollected += reward;
    Collect();
}

void CollectibleStar::Collect() {
    triggered = true;
    GameManager* hub = gameManager.Get();
    if (hub && hub->userInterfaceController) hub->userInterfaceController->AddCollectedStar();
    engine::Pools& pools = engine::Pools::Get(world());
    engine::Transform& at = thisTransform->ChildCount() > 0 ? *thisTransform->GetChild(0) : *thisTransform;
    engine::SpawnPool& effects = pools.Pool(SpawnPoolNames::Effects);
    if (engine::SceneObject* fx = effects.Spawn(FX_Collected, at.Position()).Get())
        effects.Despawn(fx, kEffectSeconds);
    engine::AudioSystem::Get().Play(SFX_Collected);
    if (lazySpawner) lazySpawner->RemoveStar(&gameObject());
    lazySpawner = nullptr;
    pools.Pool(SpawnPoolNames::LooseElements).Despawn(&gameObject());
    AchievementManager::IncrementAchievementById(AchievementsIds::fullOfStars(), 1);
}

}  // namespace Deeplume::Currency
