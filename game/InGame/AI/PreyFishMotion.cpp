/*
 * Chooses headings for a small fish by casting rays against a collision mask, and turns them into
 * rotation, velocity and clips. A caller passes the result of `FleeHeading` to `Dart`, or scales a
 * `WanderDirection` itself; an empty result means the way was blocked.
 */
#include "game/InGame/AI/PreyFishMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Deeplume::AI {

using engine::Vector2;
using engine::Vector3;

namespace {
// Counter-clockwise for positive degrees: (1, 0) turned by 90 becomes (0, 1).
Vector2 Rotated(Vector2 v, float degrees) {
    float a = degrees * engine::Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// With the fish at (0, 0) and the player at (1, 0), away is (-1, 0) and alpha is 180. If that ray
// is blocked, the first probe tries 135, then 225. The first clear probe wins, so the order of the
// offsets sets the preference.
std::optional<float> PreyFishMotion::FleeHeading(Vector2 fish, Vector2 playerPos, float rayDistance,
                                                 int collisionLayer) {
    Vector2 away = fish - playerPos;
    float alpha = std::atan2(away.y, away.x) * engine::Mathf::Rad2Deg;
    if (!engine::Physics2D::Raycast(fish, away, kAwayRayLength, collisionLayer)) return alpha;
    for (float offset : kProbeOffsets)
        if (!engine::Physics2D::Raycast(fish, Rotated(away, offset), rayDistance, collisionLayer))
            return alpha + offset;
    return std::nullopt;
}

std::optional<Vector2> PreyFishMotion::WanderDirection(Vector2 fish, Vector3 spawnPosition,
                                                       int collisionLayer) {
    Vector3 r = engine::Random::InsideUnitSphere() * kWanderRadius;
    Vector2 to = Vector2{spawnPosition.x + r.x, spawnPosition.y + r.y} - fish;
    float length = to.Magnitude();
    // Guards the division when the target point lies almost on the fish; the direction is then
    // zero, otherwise it has unit length.
    Vector2 d = length > 1e-5f ? to / length : Vector2{0, 0};
    if (engine::Physics2D::Raycast(fish, d, kWanderRayLength, collisionLayer)) return std::nullopt;
    return d;
}

void PreyFishMotion::Dart(engine::Transform& fish, engine::Rigidbody2D* body, std::optional<float> degrees,
                          float speed) {
    // Must come before `Right` is read, so the dart follows the new heading. Without degrees the
    // fish darts along its present one.
    if (degrees) fish.SetRotation(engine::Quaternion::Euler(0, 0, *degrees));
    if (!body) return;
    Vector3 heading = fish.Right();
    body->SetVelocity(Vector2{heading.x, heading.y} * speed);
}

float PreyFishMotion::CheckWait(int score, float scoreDivisor, float maxCut) {
    // A score of 50 with divisor 100 cuts 0.5, giving a wait between 0.4 and 1.5 s. The divisor
    // must not be zero, and a `maxCut` above 1.6 would push the upper bound below the lower.
    float cut = std::clamp(static_cast<float>(score) / scoreDivisor, 0.0f, maxCut);
    return engine::Random::Range(kMinCheckWait, kMaxCheckWait - cut);
}

const std::string& PreyFishMotion::IdleClip(int n) {
    static const std::string names[] = {"idle_1", "idle_2", "idle_3"};
    return names[std::clamp(n, 1, 3) - 1];
}

const std::string& PreyFishMotion::SwimClip(int n) {
    static const std::string names[] = {"swim_1", "swim_2", "swim_3", "swim_4"};
    return names[std::clamp(n, 1, 4) - 1];
}

void PreyFishMotion::PlayIdle(engine::Animation* anim) {
    if (anim) anim->Play(IdleClip(engine::Random::Range(1, 4)));
}

void PreyFishMotion::PlaySwim(engine::Animation* anim, int& curSwimAnim) {
    if (anim) {
        anim->Play(SwimClip(curSwimAnim));
        anim->CrossFadeQueued(IdleClip(engine::Random::Range(1, 4)), kIdleFade);
    }
    // Advances even without an animation, and anything from 4 up wraps to 1.
    curSwimAnim = curSwimAnim >= 4 ? 1 : curSwimAnim + 1;
}

}  // namespace Deeplume::AI
