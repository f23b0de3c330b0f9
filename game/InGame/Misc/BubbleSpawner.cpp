#include "game/InGame/Misc/BubbleSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/GameManager.h"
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
    if (difficulty < 0) return 2.5f;
    return 2.5f - std::min(static_cast<float>(difficulty) / 50.0f, 1.5f);
}

void BubbleSpawner::Awake() {
    minInterval = std::max(minInterval, kMinInterval);
    if (minInterval > maxInterval) maxInterval = minInterval + 0.1f;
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
        const GameManager* hub = gameManager.Get();
        float f = IntervalFactor(hub ? hub->Difficulty : 0);
        co_await engine::Seconds(engine::Random::Range(minInterval * f, maxInterval * f));
        const engine::SceneObject* p = player.Get();
        if (!p || UTools::GetSqrDistXY(transform().Position(), p->transform.Position()) >= kReachSqrDistance)
            continue;
        const engine::Transform* vent = &transform();
        if (multiSPs) {
            if (const engine::SceneObject* sp =
                    spawnPoints[static_cast<size_t>(engine::Random::Range(0, totalSps))].Get())
                vent = &sp->transform;
        }
        pool.Spawn(kBubbles[engine::Random::Range(0, 2)], vent->Position(), vent->Rotation());
        if (maxBubbles > 0 && ++bubbleCount >= maxBubbles) spawn = false;
    }
}
