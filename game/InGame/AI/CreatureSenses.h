#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SceneObject;
}  // namespace engine

namespace Deeplume::AI {

// What every creature sees with: sight lines as wide as its body, probe rays along a direction, the
// closest-target rule and the scans of the layers around it. Stateless; the creature classes keep
// their own fields and pass them in.
class CreatureSenses {
public:
    // The wall test: two line casts from `from` to `to`, one on each side of the straight line at
    // `radius`, so that a body that wide fits through. True when either hits something on `mask`.
    static bool FatLineCast2D(engine::Vector3 from, engine::Vector3 to, int mask, float radius);

    // The side-ray test: a ray of `length` along `direction` from `position`, then two more beside it,
    // offset by `radius` across `targetDirection` (the way the creature wants to go, not `direction`).
    static bool FatRaycast(engine::Vector2 position, engine::Vector2 direction,
                           engine::Vector2 targetDirection, int mask, float radius, float length);

    // A random free direction: a random unit vector, else its opposite, when the side-ray test along it
    // is clear. Writes `targetDirection` and returns true; false (and nothing written) when boxed in.
    static bool PickWanderDirection(engine::Vector2 position, engine::Vector2& targetDirection, int mask,
                                    float radius, float length);

    // A random free way of a creature that probes with one ray (`castRadius` 0) or a circle as wide as
    // its body: a random point of the unit circle (not normalised, so its length varies), else its
    // opposite. Writes `targetDirection` and returns true; false (and nothing written) when both are
    // blocked within `length`.
    static bool PickFreeDirection(engine::Vector2 position, engine::Vector2& targetDirection, int mask,
                                  float castRadius, float length);

    // The closest-target rule: the entry of `targets` nearest to `position` by squared 3D distance; a
    // later entry wins only when strictly closer, so the first of equals stays. Missing entries and
    // `skip` (when set) are passed over. None for an empty list.
    static engine::SceneObject* ClosestTarget(const std::vector<engine::Ref<engine::SceneObject>>& targets,
                                              engine::Vector3 position,
                                              const engine::SceneObject* skip = nullptr);

    // The colliders on `mask` within `radius` of `center`, without those of the creature's own body
    // (`self`), into `scratch` (cleared first; keep it between calls so that nothing is allocated).
    static int ScanAround(engine::Vector2 center, float radius, int mask, const engine::SceneObject& self,
                          std::vector<engine::Collider2D*>& scratch);

    // The predator scan: the creatures on `mask` within `radius` (their bodies' objects, so that one
    // sensed by a child collider is still the creature) that no wall on `wallMask` hides from `own` by
    // the wall test, into `detected` (cleared first). Returns how many were in range at all.
    static int SeeAround(engine::Vector3 own, float radius, int mask, int wallMask, float castRadius,
                         const engine::SceneObject& self, std::vector<engine::Collider2D*>& scratch,
                         std::vector<engine::Ref<engine::SceneObject>>& detected);
    // The object a sensed collider stands for: its body's, else its own.
    static engine::SceneObject* TargetOf(engine::Collider2D* collider);

    // The side offset of a direction: `radius` times its right-hand normal (zero for a zero direction).
    static engine::Vector2 SideOffset(engine::Vector2 direction, float radius);
};

}  // namespace Deeplume::AI
