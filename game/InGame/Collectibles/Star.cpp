/*
 * Decides on enabling whether the star appears, then turns the player's touch into wallet stars.
 * OnEnable and Reset both go through Show, which keeps the picture and the collider in step. A
 * touch is settled with the wallet before Collect runs, so a star that paid nothing because the
 * wallet was full or the payment came to 0 stays in place. `triggered` bars a second payment until
 * the next enabling or Reset.
 */
#include "game/InGame/Collectibles/Star.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/Collectibles/Pickups.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Data/Wallet.h"

void Star::Reflect(engine::TypeBuilder<Star>& t) {
    t.Field("star", &Star::star)
        .Field("rarity", &Star::rarity)
        .Field("checkDifficulty", &Star::checkDifficulty)
        .Field("tutorialStar", &Star::tutorialStar)
        .Field("FX_Collected", &Star::FX_Collected)
        .Field("SFX_Collected", &Star::SFX_Collected)
        .Message("Reset", &Star::Reset);
}

float Star::DifficultyOffset(int difficulty) {
    return std::clamp(0.1f - static_cast<float>(difficulty) / 500.0f, 0.0f, 0.1f);
}

void Star::Awake() {
    GManager = GameManager::Instance();
    thisCollider2D = GetComponent<engine::Collider2D>();
}

void Star::OnEnable() {
    triggered = false;
    GameManager* hub = GManager.Get();
    float offset = checkDifficulty && hub ? DifficultyOffset(hub->Difficulty) : 0.0f;
    // With rarity 0.3 the draw must reach 0.3 at offset 0.1 but just 0.2 at offset 0, so the star
    // shows more often as difficulty rises. A star that ignores the difficulty uses offset 0.
    bool drawn = Wallet::Stars() < kNoNewStarsFrom && engine::Random::Value() >= offset + rarity - 0.1f;
    Show(drawn || tutorialStar);
}

void Star::OnTriggerEnter2D(engine::Collider2D& other) {
    if (triggered || !other.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    int balance = Wallet::Stars();
    if (balance > Wallet::MaxBalance - 1) return;  // full: it stays for later
    if (tutorialStar) {
        // The tutorial hands out a first star to spend, never more.
        if (balance <= 0) Wallet::AddStars(1);
    } else if (Pickups::PayDoubledStar(GManager.Get()) == 0) {
        return;
    }
    Collect();
}

void Star::Collect() {
    triggered = true;
    engine::SceneObject* shown = star.Get();
    engine::Vector3 at = shown ? shown->transform.Position() : transform().Position();
    Pickups::StarCollected(world(), GManager.Get(), FX_Collected, at, SFX_Collected, !tutorialStar);
    if (shown) shown->SetActive(false);
    if (engine::Collider2D* c = thisCollider2D.Get()) c->SetEnabled(false);
}

// Brings the star back without a new draw, whatever the wallet holds.
void Star::Reset() {
    triggered = false;
    Show(true);
}

void Star::Show(bool shown) {
    if (engine::SceneObject* s = star.Get()) s->SetActive(shown);
    if (engine::Collider2D* c = thisCollider2D.Get()) c->SetEnabled(shown);
}
