#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Animation;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace Deeplume::AI {

// How a prey fish moves, shared by the spawned fish and the tutorial's copy: the flight away from the
// player along its probe order, the wander swim about its spawn point, and the swim and idle clips.
// Stateless; each fish keeps its own fields.
class PreyFishMotion {
public:
    // The straight-away ray is always this long; the side probes take the fish's `rayDistance`.
    static constexpr float kAwayRayLength = 2.0f;
    static constexpr float kWanderRayLength = 1.5f;
    static constexpr float kWanderRadius = 2.0f;
    static constexpr float kWanderSpeedFactor = 0.7f;
    static constexpr float kIdleFade = 0.5f;
    static constexpr float kMinCheckWait = 0.4f;
    static constexpr float kMaxCheckWait = 2.0f;
    // Turns tried, in order, when the way straight away is blocked (degrees, counter-clockwise positive).
    static constexpr std::array<float, 8> kProbeOffsets{-45, 45, -90, 90, -120, 120, -140, 140};

    // The heading (degrees about Z) of a flight from `playerPos`, or nothing when the way away and every
    // probe are blocked (the fish keeps its heading).
    static std::optional<float> FleeHeading(engine::Vector2 fish, engine::Vector2 playerPos,
                                            float rayDistance, int collisionLayer);
    // The direction of a wander swim towards a random point within 2 units of `spawnPosition`, or
    // nothing when its short ray is blocked (the swim is skipped).
    static std::optional<engine::Vector2> WanderDirection(engine::Vector2 fish, engine::Vector3 spawnPosition,
                                                          int collisionLayer);
    // Faces `degrees` at once and shoots off along the new heading at `speed`.
    static void Dart(engine::Transform& fish, engine::Rigidbody2D* body, std::optional<float> degrees,
                     float speed);
    // The wait between two looks for the player: 0.4 s to 2 - clamp(score / divisor, 0, maxCut) s.
    static float CheckWait(int score, float scoreDivisor, float maxCut);

    // "swim_<n>" then a queued cross-fade back to a random idle; n cycles 1 to 4.
    static void PlaySwim(engine::Animation* anim, int& curSwimAnim);
    static void PlayIdle(engine::Animation* anim);
    static const std::string& IdleClip(int n);
    static const std::string& SwimClip(int n);
};

}  // namespace Deeplume::AI
