#include "game/InGame/AI/BulbFish.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/GameManager.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "game/Services/Tutorial/TutorialManager.h"

using Deeplume::Constants::SpawnPoolNames;

void BulbFish::Reflect(engine::TypeBuilder<BulbFish>& t) {
    t.Field("driftRadius", &BulbFish::driftRadius);
    t.Field("driftSpeed", &BulbFish::driftSpeed);
    t.Field("driftForce", &BulbFish::driftForce);
}

void BulbFish::Awake() {
    gameManager = GameManager::Instance();
    thisTransform = &transform();
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void BulbFish::OnEnable() {
    eaten_ = false;
    spawnPosition = thisTransform->Position();
    phase_ = engine::Random::Range(0.0f, 6.2832f);
    if (GameManager* hub = gameManager.Get()) hub->activeFauna.emplace_back(&gameObject());
}

void BulbFish::OnDisable() {
    // Leave the list even while the application pauses: a fish back in its pool is not active.
    if (GameManager* hub = gameManager.Get())
        std::erase_if(hub->activeFauna, [this](const auto& r) { return r.Get() == &gameObject(); });
}

void BulbFish::FixedUpdate() {
    if (!thisRigidbody2D) return;
    // Pulled gently towards a point that circles its spawn position on a lazy figure of eight.
    float t = engine::Time::time() * driftSpeed + phase_;
    engine::Vector3 target =
        spawnPosition + engine::Vector3(std::cos(t) * driftRadius, std::sin(2 * t) * driftRadius * 0.5f, 0);
    engine::Vector3 pos = thisTransform->Position();
    thisRigidbody2D->AddForce({(target.x - pos.x) * driftForce, (target.y - pos.y) * driftForce});
}

void BulbFish::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (eaten_ || !collision.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    eaten_ = true;
    engine::Pools& pools = engine::Pools::Get(world());
    engine::SpawnPool& effects = pools.Pool(SpawnPoolNames::Effects);
    if (engine::SceneObject* fx = effects.Spawn("Eat_FX", thisTransform->Position()).Get())
        effects.Despawn(fx, kEffectSeconds);
    pools.Pool(SpawnPoolNames::Wildlife).Despawn(&gameObject());

    GameManager* hub = gameManager.Get();
    bool inTutorial = hub && hub->tutorialManager && hub->tutorialManager->inTutorial;
    if (!hub || inTutorial || GameManager::BulbFishIsDiscovered) return;
    GameManager::BulbFishIsDiscovered = true;
    auto* saver = Deeplume::Services::GameSaving::GameSaver::Instance();
    if (!(saver && saver->CurrentSavedGame().IsLifeformDiscovered(LifeformName)))
        Deeplume::AI::CreatureHubLinks::DiscoverLifeformByName(*hub, LifeformName);
}
