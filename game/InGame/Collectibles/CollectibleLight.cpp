/*
 * Turns the first contact with the player into energy, score, a sound and an effect, then takes
 * the light out of play. Enabling arms it again, so the same object can serve repeatedly.
 */
#include "game/InGame/Collectibles/CollectibleLight.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/Collectibles/Pickups.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"

void CollectibleLight::Reflect(engine::TypeBuilder<CollectibleLight>& t) {
    t.Field("persistent", &CollectibleLight::persistent);
}

void CollectibleLight::Awake() {
    GManager = GameManager::Instance();
    thisTransform = &transform();
}

void CollectibleLight::OnEnable() {
    collected = false;
}

void CollectibleLight::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collected || !collision.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    collected = true;
    // Without a manager the light is still used up, with its sound and effect, but gives no energy
    // or score.
    if (GameManager* hub = GManager.Get()) {
        if (Jelly* player = hub->PlayerScript.Get()) player->AddEnergy(kEnergy);
        hub->IncreaseScore();
    }
    engine::AudioSystem::Get().Play("Birth");
    // Spawned before the light is hidden or despawned, while its transform still marks the place
    // of the contact.
    Pickups::SpawnEffect(world(), "Eat_FX", thisTransform->Position(), thisTransform->Rotation(),
                         kEffectSeconds);
    if (persistent)
        gameObject().SetActive(false);
    else
        engine::Pools::Get(world())
            .Pool(Deeplume::Constants::SpawnPoolNames::LooseElements)
            .Despawn(&gameObject());
}
