#pragma once
#include <functional>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class World;
}  // namespace engine
class Jelly;

// The abilities of one star use that reach out around the jellyfish: the magnet's pull, the shockwave's
// push and the stun flash. `Jelly::UseAbility` calls them for the equipped ones.
class StarUse {
public:
    static constexpr float kMagnetRadius = 8.0f;
    static constexpr float kShockwaveRadius = 6.0f;
    static constexpr float kStunRadius = 5.0f;
    static constexpr float kEffectLifetime = 2.0f;

    // Pulls the bodies within the magnet's radius towards the jellyfish, telling each "Magnetize" first.
    // `withShockwave`: the shockwave's sound covers both.
    static void Magnet(Jelly& jelly, bool withShockwave);
    // Pushes the bodies within the shockwave's radius away and bursts plantern bulbs.
    static void Shockwave(Jelly& jelly, bool withMagnet);
    static void Stun(Jelly& jelly);

    // Every body reached by the colliders within `radius` of `centre` on `layerMask` gets
    // u x `force` x (1 - r / radius), u being the unit vector from the centre to the body and r their
    // distance (in 3D). A body with several colliders in reach is pushed once; nothing is pushed from
    // beyond the radius. `bodyOf` picks the body a collider moves (nullptr: skipped) and may act on the
    // collider; `beforePush` runs once per body before its force. Returns the bodies pushed.
    static int PushBodies(engine::Vector3 centre, float radius, int layerMask, float force,
                          const std::function<engine::Rigidbody2D*(engine::Collider2D&)>& bodyOf,
                          const std::function<void(engine::Rigidbody2D&)>& beforePush = {});
};
