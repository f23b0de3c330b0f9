/*
 * Shows one set whose difficulty pair holds the current difficulty. Awake hides every set and
 * limits the choice to sets that have a pair; OnEnable gathers the fitting ones and draws one, and
 * OnDisable hides them all for the next round.
 */
#include "game/InGame/WorldGeneration/Randomizing/SetRandomizer.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/InGame/GameManager.h"

void SetRandomizer::Reflect(engine::TypeBuilder<SetRandomizer>& t) {
    t.Field("sets", &SetRandomizer::sets).Field("setDifficulties", &SetRandomizer::setDifficulties);
}

bool SetRandomizer::SetHolds(engine::Vector2 pair, int difficulty) {
    float d = static_cast<float>(difficulty);
    // The lower end counts only in a bounded pair: (2, 5) holds 2, but (2, 0) starts at 3, and (0,
    // 0) does not hold 0.
    if (pair.y > 0.0f) return d >= pair.x && d <= pair.y;
    return d > pair.x;
}

void SetRandomizer::HideAll() {
    // Goes over the full list rather than totalSets, so sets without a pair are hidden too.
    for (const auto& s : sets)
        if (s) s->SetActive(false);
}

void SetRandomizer::Awake() {
    GManager = GameManager::Instance();
    // A set without a difficulty pair never qualifies.
    totalSets = static_cast<int>(std::min(sets.size(), setDifficulties.size()));
    HideAll();
}

void SetRandomizer::OnEnable() {
    const GameManager* hub = GManager.Get();
    int d = hub ? hub->Difficulty : 0;
    // The list is a member that keeps its earlier contents, so it must be emptied before each
    // gathering.
    candidates_.clear();
    for (int i = 0; i < totalSets; ++i)
        if (SetHolds(setDifficulties[static_cast<size_t>(i)], d)) candidates_.push_back(i);
    if (candidates_.empty()) return;
    int pick = candidates_.size() == 1 ? candidates_[0]
                                       : candidates_[static_cast<size_t>(
                                             engine::Random::Range(0, static_cast<int>(candidates_.size())))];
    if (const auto& s = sets[static_cast<size_t>(pick)]) s->SetActive(true);
}

void SetRandomizer::OnDisable() {
    if (!GameManager::ApplicationIsQuittingOrPausing()) HideAll();
}
