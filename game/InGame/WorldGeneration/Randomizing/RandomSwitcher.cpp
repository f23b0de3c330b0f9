/*
 * Swaps one standard object for its special partner at each enabling. Awake counts the pairs and
 * puts them in their standard state, which OnEnable relies on when it draws a pair.
 */
#include "game/InGame/WorldGeneration/Randomizing/RandomSwitcher.h"

#include <algorithm>

#include "engine/core/Random.h"

void RandomSwitcher::Reflect(engine::TypeBuilder<RandomSwitcher>& t) {
    t.Field("SpecialVariants", &RandomSwitcher::SpecialVariants)
        .Field("StandardVariants", &RandomSwitcher::StandardVariants);
}

void RandomSwitcher::Awake() {
    // Lists of unequal length pair up as far as both go.
    totalVariants = static_cast<int>(std::min(SpecialVariants.size(), StandardVariants.size()));
    // Entries past the shorter list have no partner and keep their state.
    for (int i = 0; i < totalVariants; ++i) {
        if (const auto& s = SpecialVariants[static_cast<size_t>(i)]) s->SetActive(false);
        if (const auto& s = StandardVariants[static_cast<size_t>(i)]) s->SetActive(true);
    }
}

void RandomSwitcher::OnEnable() {
    if (totalVariants == 0) return;
    size_t i = static_cast<size_t>(engine::Random::Range(0, totalVariants));
    // The two sides are set separately, so a pair without a special object just loses its standard
    // one.
    if (const auto& s = SpecialVariants[i]) s->SetActive(true);
    if (const auto& s = StandardVariants[i]) s->SetActive(false);
}
