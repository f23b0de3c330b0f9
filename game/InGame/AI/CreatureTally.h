#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/StateSnapshot.h"
#include "game/InGame/GameManager.h"

namespace Deeplume::AI {

// The state file's tally of one creature class among the hub's active fauna: how many there are and
// how many are in each of the class's states (`C::AIState` up to `dead`, named by `C::StateName`).
template <class C>
nlohmann::json TallyStates(const GameManager& hub, const char* countKey) {
    nlohmann::json states = nlohmann::json::object();
    for (int s = 0; s <= static_cast<int>(C::AIState::dead); ++s)
        states[C::StateName(static_cast<typename C::AIState>(s))] = 0;
    int active = 0, counted = 0;
    for (const auto& ref : hub.activeFauna) {
        engine::SceneObject* o = ref.Get();
        if (!o) continue;
        ++active;
        if (C* c = o->GetComponent<C>()) {
            ++counted;
            auto& n = states[C::StateName(c->aiState)];
            n = n.template get<int>() + 1;
        }
    }
    return {{"activeFauna", active}, {countKey, counted}, {"states", states}};
}

// Registers the tally under `name` for `--state`; the hub owns the entry, so it lives as long as the list.
template <class C>
void RegisterTally(GameManager* hub, const char* name, const char* countKey) {
    if (!hub) return;
    engine::StateSnapshot::Register(name, hub, [hub, countKey] { return TallyStates<C>(*hub, countKey); });
}

}  // namespace Deeplume::AI
