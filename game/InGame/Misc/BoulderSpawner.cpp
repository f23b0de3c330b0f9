/*
 * Drops boulders from a pool while the player is inside the trigger. The trigger callbacks keep
 * `playerInArea`, which both routines read: FollowPlayer moves the spawner vertically, and
 * SpawnBoulders waits, checks the area and the last boulder, then calls Drop. `spawn` keeps both
 * loops alive; OnEnable sets it and Drop clears it at the limit. The spawner's height matters
 * twice, since it is also the line the last boulder must fall below.
 */
#include "game/InGame/Misc/BoulderSpawner.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/SpawnPacing.h"

using Deeplume::Constants::SpawnPoolNames;

namespace {
// The template names, made once: a drop looks nothing up by a freshly built string.
template <int N>
std::array<std::string, N> Numbered(const char* prefix) {
    // N is the count and the numbers start at 0: "Boulder_0" with 10 gives "Boulder_00" to
    // "Boulder_09", and "CrystalBoulder_" with 9 gives "CrystalBoulder_0" to "CrystalBoulder_8".
    std::array<std::string, N> names;
    for (int i = 0; i < N; ++i) names[static_cast<size_t>(i)] = prefix + std::to_string(i);
    return names;
}
}  // namespace

void BoulderSpawner::Reflect(engine::TypeBuilder<BoulderSpawner>& t) {
    t.Field("minInterval", &BoulderSpawner::minInterval, 0.0, 600.0)
        .Field("maxInterval", &BoulderSpawner::maxInterval, 0.0, 600.0)
        .Field("spawnPoints", &BoulderSpawner::spawnPoints)
        .Field("maxBoulders", &BoulderSpawner::maxBoulders)
        .Field("overlapCheckMask", &BoulderSpawner::overlapCheckMask)
        .Field("maxHeightHelper", &BoulderSpawner::maxHeightHelper)
        .Field("minHeightHelper", &BoulderSpawner::minHeightHelper)
        .Field("distanceToPlayer", &BoulderSpawner::distanceToPlayer)
        .Field("followInterval", &BoulderSpawner::followInterval, 0.02, 60.0)
        .Field("spawnCrystalBoulders", &BoulderSpawner::spawnCrystalBoulders)
        .Field("crystalRarity", &BoulderSpawner::crystalRarity, 0.0, 1.0)
        .Routine("FollowPlayer", &BoulderSpawner::FollowPlayer)
        .Routine("SpawnBoulders", &BoulderSpawner::SpawnBoulders);
}

// Uses the same slope that SpawnBoulders hands to DrawPause; keep the two on one constant.
float BoulderSpawner::IntervalFactor(int difficulty) {
    return SpawnPacing::Factor(difficulty, kDifficultySlope);
}

void BoulderSpawner::Awake() {
    SpawnPacing::NormalizeRange(minInterval, maxInterval, kMinInterval);
    totalSps = static_cast<int>(spawnPoints.size());
    multiSPs = totalSps >= 2;
    gameManager = GameManager::Instance();
    if (GameManager* hub = gameManager.Get()) player = hub->Player;
}

void BoulderSpawner::OnEnable() {
    spawn = true;
    // Without both helpers there is no height range, and the spawner stays where it was placed.
    if (maxHeightHelper && minHeightHelper) StartRoutine("FollowPlayer");
    StartRoutine("SpawnBoulders");
}

void BoulderSpawner::OnDisable() {
    // A spawner enabled again waits for a new enter event instead of trusting the old flag.
    // Quitting or pausing leaves the flag as it was.
    if (!GameManager::ApplicationIsQuittingOrPausing()) playerInArea = false;
}

void BoulderSpawner::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag(Deeplume::Constants::TagStrings::Player)) playerInArea = true;
}

void BoulderSpawner::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.CompareTag(Deeplume::Constants::TagStrings::Player)) playerInArea = false;
}

engine::Routine BoulderSpawner::FollowPlayer() {
    co_await engine::Seconds(0.1f);
    while (spawn) {
        const engine::SceneObject* p = player.Get();
        if (playerInArea && p && maxHeightHelper && minHeightHelper) {
            float low = minHeightHelper->transform.Position().y;
            float high = maxHeightHelper->transform.Position().y;
            engine::Vector3 at = transform().Position();
            // The bounds are sorted because std::clamp is undefined when low exceeds high, so the
            // helpers may be placed either way up. With helpers at 5 and 20 and the default
            // distance of 12, a player at 0 gives 12 and a player at 10 gives 22, cut to 20.
            at.y = std::clamp(p->transform.Position().y + distanceToPlayer, std::min(low, high),
                              std::max(low, high));
            transform().SetPosition(at);
        }
        co_await engine::Seconds(followInterval);
    }
}

bool BoulderSpawner::LastBoulderHasFallen() const {
    // A boulder back in its pool no longer stands in the way of the next one, wherever it was left.
    const engine::SceneObject* last = lastBoulder.Get();
    if (!last || !last->activeInHierarchy()) return true;
    // Compared with the spawner's present height, which FollowPlayer may have changed since the
    // drop.
    return last->transform.Position().y < transform().Position().y;
}

engine::Routine BoulderSpawner::SpawnBoulders() {
    boulderCount = 0;
    while (spawn) {
        // The pause comes before the checks, so an attempt that is turned down costs a full pause
        // and the loop can't spin.
        co_await engine::Seconds(
            SpawnPacing::DrawPause(minInterval, maxInterval, kDifficultySlope, gameManager.Get()));
        if (!spawn) break;
        if (playerInArea && LastBoulderHasFallen()) Drop();
    }
}

void BoulderSpawner::Drop() {
    static const auto plain = Numbered<kPlainBoulders>("Boulder_0");
    static const auto crystal = Numbered<kCrystalBoulders>("CrystalBoulder_");
    engine::Vector3 at = SpawnPacing::PickPlace(spawnPoints, transform()).Position();
    // A blocked place ends this attempt: nothing is counted, `lastBoulder` stays, and the next try
    // comes after another pause.
    if (engine::Physics2D::OverlapCircle({at.x, at.y}, kOverlapRadius, overlapCheckMask)) return;
    const std::string* name;
    // A higher `crystalRarity` means fewer crystals: the roll must beat 0.9 at rarity 0, 0.95 at
    // 0.5 and 1.0 at 1, so about 10%, 5% and practically none.
    if (spawnCrystalBoulders && engine::Random::Value() > 0.9f + 0.1f * crystalRarity)
        name = &crystal[static_cast<size_t>(engine::Random::Range(0, kCrystalBoulders))];
    else
        name = &plain[static_cast<size_t>(engine::Random::Range(0, kPlainBoulders))];
    lastBoulder = engine::Pools::Get().Pool(SpawnPoolNames::LooseElements).Spawn(*name, at);
    // With a limit of 3 the third drop clears `spawn`, which also ends FollowPlayer. At 0 or below
    // the count is not touched and drops go on.
    if (maxBoulders > 0 && ++boulderCount >= maxBoulders) spawn = false;
}
