/*
 * Shows one variant that fits the current difficulty and hides it again on disabling. Awake hides
 * all variants and works out their combined difficulty range; OnEnable uses that range as a quick
 * test, then draws among the variants that really hold.
 */
#include "game/InGame/WorldGeneration/Randomizing/Randomizer.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/InGame/GameManager.h"

void Randomizer::Reflect(engine::TypeBuilder<Randomizer>& t) {
    t.Field("variants", &Randomizer::variants);
}

void Randomizer::Awake() {
    GManager = GameManager::Instance();
    variantGOs.clear();
    minDifficulty = 1000;
    bool unbounded = false;
    int highest = 1;
    for (const Variant& v : variants) {
        variantGOs.push_back(v.variant);
        if (v.variant) v.variant->SetActive(false);
        minDifficulty = std::min(minDifficulty, v.minDifficulty);
        if (v.maxDifficulty == 0) unbounded = true;
        highest = std::max(highest, v.maxDifficulty);
    }
    // Windows 2 to 5 and 7 to 9 give 2 to 9; one variant with a maximum of 0 leaves the whole
    // range open above.
    maxDifficulty = unbounded ? 0 : highest;
    totalVariants = static_cast<int>(variants.size());
}

void Randomizer::OnEnable() {
    const GameManager* hub = GManager.Get();
    int d = hub ? hub->Difficulty : 0;
    if (d < minDifficulty || (maxDifficulty != 0 && maxDifficulty < d)) return;
    candidates_.clear();
    // The combined range can have gaps: 6 passes it in that example, yet no variant holds it.
    for (int i = 0; i < totalVariants; ++i)
        if (variants[static_cast<size_t>(i)].Holds(d)) candidates_.push_back(i);
    if (candidates_.empty()) return;
    int pick =
        candidates_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates_.size())))];
    selectedVariant = variantGOs[static_cast<size_t>(pick)];
    if (selectedVariant) selectedVariant->SetActive(true);
}

void Randomizer::OnDisable() {
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    if (selectedVariant) selectedVariant->SetActive(false);
    // Cleared so that a later disabling does not act on an old choice when nothing was drawn.
    selectedVariant = {};
}
