#pragma once
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class World;
}
class GameManager;

// What the level pickups share: the effect they leave, the doubled star that never overfills the wallet,
// and the moment a star is collected (its flight to the star label, effect, sound, achievement step).
class Pickups {
public:
    static constexpr int kDoubledStar = 2;
    static constexpr float kStarEffectSeconds = 5.0f;

    // Spawns `fx` from "Effects" and returns it there after `seconds` (never, for 0 or less).
    static void SpawnEffect(engine::World& world, const std::string& fx, engine::Vector3 at,
                            engine::Quaternion rotation = engine::Quaternion::identity(),
                            float seconds = 0.0f);

    // The stars a doubled pickup gives at this balance: 2, 1 at 998, 0 when the wallet is full.
    static int DoubledStarAt(int balance);
    // A reward of `reward` stars cut to what still fits beside `balance`.
    static int FittingReward(int balance, int reward);
    // Pays a doubled star into the wallet and the run's count; the stars paid, 0 when none fit.
    static int PayDoubledStar(GameManager* hub);

    // The show of a collected star: its flight to the star label, `fx` at `at` for 5 s, `sfx`, and, when
    // it counts, one step of the star collector's achievement.
    static void StarCollected(engine::World& world, GameManager* hub, const std::string& fx,
                              engine::Vector3 at, const std::string& sfx, bool counts = true);
};
