/*
 * Pairs the two lists by index and spawns from them in a single routine. Start only warns when
 * their lengths differ; SpawnAll then ends with the shorter list, so 5 templates with 3 positions
 * give 3 creatures.
 */
#include "game/Testing/WildlifeTestSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"

void WildlifeTestSpawner::Reflect(engine::TypeBuilder<WildlifeTestSpawner>& t) {
    t.Field("templates", &WildlifeTestSpawner::templates);
    t.Field("positions", &WildlifeTestSpawner::positions);
}

void WildlifeTestSpawner::Start() {
    if (templates.size() != positions.size())
        engine::Log::Warning("WildlifeTestSpawner: " + std::to_string(templates.size()) + " templates for " +
                             std::to_string(positions.size()) + " positions; the extra ones are left out");
    StartRoutine(SpawnAll());
}

engine::Routine WildlifeTestSpawner::SpawnAll() {
    engine::SpawnPool& pool = engine::Pools::Get().Pool(Deeplume::Constants::SpawnPoolNames::Wildlife);
    // Fixed before the first wait, so neither list may shrink while the routine is running.
    size_t n = std::min(templates.size(), positions.size());
    for (size_t i = 0; i < n; ++i) {
        pool.Spawn(templates[i], positions[i]);
        co_await engine::NextFrame();
    }
}
