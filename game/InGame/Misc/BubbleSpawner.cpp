/*
 * Releases bubbles from a vent at random pauses while the player is near. Enabling starts
 * SpawnBubbles, which resets the count itself, so each enabling gets a full allowance. The loop
 * waits, measures the distance, picks a place and spawns, until the limit clears `spawn`.
 */
#include "game/InGame/Misc/BubbleSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/SpawnPacing.h"
#include "game/Services/Tools/UTools.h"

using Deeplume::Constants::SpawnPoolNames;

void BubbleSpawner::Reflect(engine::TypeBuilder<BubbleSpawner>& t) {
    t.Field("minInterval", &BubbleSpawner::minInterval, 0.0, 600.0)
        .Field("maxInterval", &BubbleSpawner::maxInterval, 0.0, 600.0)
        .Field("spawnPoints", &BubbleSpawner::spawnPoints)
        .Field("maxBubbles", &BubbleSpawner::maxBubbles)
        .Routine("SpawnBubbles", &BubbleSpawner::SpawnBubbles);
}

float BubbleSpawner::IntervalFactor(int difficulty) {
    return SpawnPacing::Factor(difficulty, kDifficultySlope);
}

void BubbleSpawner::Awake() {
    SpawnPacing::NormalizeRange(minInterval, maxInterval, kMinInterval);
    totalSps = static_cast<int>(spawnPoints.size());
    multiSPs = totalSps >= 2;
    gameManager = GameManager::Instance();
    if (GameManager* hub = gameManager.Get()) player = hub->Player;
}

void BubbleSpawner::OnEnable() {
    StartRoutine("SpawnBubbles");
}

engine::Routine BubbleSpawner::SpawnBubbles() {
    static const char* const kBubbles[] = {"Bubble_01", "Bubble_02"};
    bubbleCount = 0;
    spawn = true;
    engine::SpawnPool& pool = engine::Pools::Get().Pool(SpawnPoolNames::LooseElements);
    while (spawn) {
        // Must stay ahead of the distance test: its `continue` would otherwise loop without ever
        // yielding.
        co_await engine::Seconds(
            SpawnPacing::DrawPause(minInterval, maxInterval, kDifficultySlope, gameManager.Get()));
        const engine::SceneObject* p = player.Get();
        // 2000 is squared, so the reach is about 44.7 units. A missing player counts as out of
        // reach, and a skipped turn is not counted.
        if (!p || UTools::GetSqrDistXY(transform().Position(), p->transform.Position()) >= kReachSqrDistance)
            continue;
        const engine::Transform& vent = SpawnPacing::PickPlace(spawnPoints, transform());
        // The rotation matters as well as the place, since Bubble launches along its own up
        // direction.
        pool.Spawn(kBubbles[engine::Random::Range(0, 2)], vent.Position(), vent.Rotation());
        if (maxBubbles > 0 && ++bubbleCount >= maxBubbles) spawn = false;
    }
}
