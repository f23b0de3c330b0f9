/*
 * Gives a star a random worth, lets it rise from where it was enabled, and pays the player who
 * touches it. Enabling draws the worth, size and rise and lists the star in activeElements;
 * disabling stops the rise and, unless the game is quitting or pausing, takes it off the list.
 */
#include "game/InGame/Collectibles/PopStar.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/Collectibles/Pickups.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Data/Wallet.h"

void PopStar::Reflect(engine::TypeBuilder<PopStar>& t) {
    t.Field("star", &PopStar::star)
        .Field("FX_Collected", &PopStar::FX_Collected)
        .Field("SFX_Collected", &PopStar::SFX_Collected);
}

void PopStar::Awake() {
    thisTransform = &transform();
    gameManager = GameManager::Instance();
}

void PopStar::OnEnable() {
    triggered = false;
    float distance = engine::Random::Range(1.2f, 1.5f);
    float duration = engine::Random::Range(1.0f, 2.0f);
    activationTimer = engine::Time::time() + kUntouchableSeconds;
    // The integer upper bound is exclusive, so the added 1 lets kMaxReward itself be drawn.
    randomReward = engine::Random::Range(kMinReward, kMaxReward + 1);
    // Size shows worth: a reward of 5 gives a scale of 1.0, and each further star adds 0.1.
    float size = 0.5f + static_cast<float>(randomReward) / 10.0f;
    thisTransform->SetLocalScale({size, size, size});
    engine::Vector3 up = thisTransform->Up();
    risen_ = 0.0f;
    rise_.Kill();
    rise_ =
        engine::Tween::Value(0.0f, distance, duration,
                             [this, up](float d) {
                                 // Adds only the progress since the last call: going from 0.5 to
                                 // 0.8 moves the star by 0.3. Any shift made by other code
                                 // meanwhile is kept, which setting an absolute position would
                                 // undo.
                                 thisTransform->SetPosition(thisTransform->Position() + up * (d - risen_));
                                 risen_ = d;
                             })
            .SetEase(engine::Ease::OutExpo)
            .SetTarget(&gameObject());
    if (GameManager* hub = gameManager.Get()) hub->activeElements.emplace_back(&gameObject());
}

void PopStar::OnDisable() {
    // Comes before the early return because the tween's callback moves this star and must not run
    // on after disabling.
    rise_.Kill();
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    if (GameManager* hub = gameManager.Get())
        std::erase_if(hub->activeElements, [this](const auto& r) { return r.Get() == &gameObject(); });
}

void PopStar::Update() {
    if (engine::SceneObject* s = star.Get())
        s->transform.Rotate({0.0f, kSpinDegreesPerSecond * engine::Time::deltaTime(), 0.0f});
}

void PopStar::OnTriggerEnter2D(engine::Collider2D& other) {
    // An early touch returns without setting triggered, so a later contact can still collect the
    // star.
    if (triggered || engine::Time::time() < activationTimer) return;
    if (!other.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    triggered = true;
    // A chest's stars are not doubled; what no longer fits in the wallet is lost rather than refused.
    int reward = Pickups::FittingReward(Wallet::Stars(), randomReward);
    // At 997 with a reward of 5, only 2 are paid. With no room nothing is paid, yet the star is
    // still taken and shown as collected.
    if (reward > 0) Wallet::AddStars(reward);
    // Copied before the despawn, since the effect is spawned after the star has gone back to its
    // pool.
    engine::Vector3 at = thisTransform->Position();
    engine::Pools::Get(world())
        .Pool(Deeplume::Constants::SpawnPoolNames::LooseElements)
        .Despawn(&gameObject());
    Pickups::StarCollected(world(), gameManager.Get(), FX_Collected, at, SFX_Collected);
}
