/*
 * Lets the player take a star once per enabling. The contact handler pays first, and only a
 * payment above zero leads on to Collect, which shows the pickup, detaches the star from its
 * spawner and despawns it last.
 */
#include "game/InGame/Collectibles/CollectibleStar.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/Collectibles/Pickups.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLazySpawner.h"
#include "game/InGame/GameManager.h"

namespace Deeplume::Currency {

using Constants::SpawnPoolNames;

void CollectibleStar::Reflect(engine::TypeBuilder<CollectibleStar>& t) {
    t.Field("FX_Collected", &CollectibleStar::FX_Collected);
    t.Field("SFX_Collected", &CollectibleStar::SFX_Collected);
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
    // triggered is still false on this return, so a later contact can try again once there is
    // room.
    if (Pickups::PayDoubledStar(gameManager.Get()) == 0) return;  // the wallet is full: the star stays
    Collect();
}

void CollectibleStar::Collect() {
    triggered = true;
    engine::Transform& at = thisTransform->ChildCount() > 0 ? *thisTransform->GetChild(0) : *thisTransform;
    Pickups::StarCollected(world(), gameManager.Get(), FX_Collected, at.Position(), SFX_Collected);
    if (lazySpawner) lazySpawner->RemoveStar(&gameObject());
    // Cleared before the star returns to its pool, so a later use does not report to the old
    // spawner.
    lazySpawner = nullptr;
    engine::Pools::Get(world()).Pool(SpawnPoolNames::LooseElements).Despawn(&gameObject());
}

}  // namespace Deeplume::Currency
