/*
 * Turns physics queries into answers about sight, free directions and nearby creatures. SideOffset
 * gives the half-width that FatLineCast2D uses between two points and FatRaycast along a
 * direction. SeeAround chains the scan: ScanAround collects colliders and removes the creature's
 * own, TargetOf maps each to its object, and FatLineCast2D drops those behind walls. ClosestTarget
 * can then choose from such a list. The vectors are the caller's and are refilled at each scan.
 */
#include "game/InGame/AI/CreatureSenses.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using engine::Physics2D;
using engine::Vector2;
using engine::Vector3;

namespace Deeplume::AI {

Vector2 CreatureSenses::SideOffset(Vector2 direction, float radius) {
    // Swapping the components and negating the second turns the direction 90 degrees clockwise:
    // (0, 1) with radius 0.5 gives (0.5, 0).
    return Vector2{direction.y, -direction.x}.Normalized() * radius;
}

bool CreatureSenses::FatLineCast2D(Vector3 from, Vector3 to, int mask, float radius) {
    Vector3 d = (to - from).Normalized();
    Vector2 o = SideOffset(Vector2{d.x, d.y}, radius);
    Vector2 a{from.x, from.y}, b{to.x, to.y};
    // Both ends shift by the same offset, so the lines stay parallel to the path: from (0, 0) to
    // (4, 0) with radius 0.5 they run at y 0.5 and y -0.5.
    if (Physics2D::Linecast(a - o, b - o, mask)) return true;
    return static_cast<bool>(Physics2D::Linecast(a + o, b + o, mask));
}

bool CreatureSenses::FatRaycast(Vector2 position, Vector2 direction, Vector2 targetDirection, int mask,
                                float radius, float length) {
    // The centre ray goes first, so a hit there saves the two side casts.
    if (Physics2D::Raycast(position, direction, length, mask)) return true;
    Vector2 o = SideOffset(targetDirection.Normalized(), radius);
    if (Physics2D::Raycast(position + o, direction, length, mask)) return true;
    return static_cast<bool>(Physics2D::Raycast(position - o, direction, length, mask));
}

bool CreatureSenses::PickWanderDirection(Vector2 position, Vector2& targetDirection, int mask, float radius,
                                         float length) {
    Vector2 dir = engine::Random::InsideUnitCircle().Normalized();
    // A draw at the very centre has no direction; any unit vector serves.
    if (dir.SqrMagnitude() == 0.0f) dir = Vector2::right();
    // The side rays are set off across the old targetDirection, not across the new draw. It is
    // overwritten only on success, so both attempts use the same offset and a failure leaves the
    // old heading in place.
    if (FatRaycast(position, dir, targetDirection, mask, radius, length)) {
        dir = -dir;
        if (FatRaycast(position, dir, targetDirection, mask, radius, length)) return false;
    }
    targetDirection = dir;
    return true;
}

bool CreatureSenses::PickFreeDirection(Vector2 position, Vector2& targetDirection, int mask, float castRadius,
                                       float length) {
    auto blocked = [&](Vector2 d) {
        if (castRadius > 0.0f)
            return static_cast<bool>(Physics2D::CircleCast(position, castRadius, d, length, mask));
        return static_cast<bool>(Physics2D::Raycast(position, d, length, mask));
    };
    // The length, between 0 and 1, is kept in the result, and the opposite way has the same
    // length. A caller that multiplies it by a speed gets a varying pace.
    Vector2 d = engine::Random::InsideUnitCircle();
    if (blocked(d)) {
        d = -d;
        if (blocked(d)) return false;
    }
    targetDirection = d;
    return true;
}

engine::SceneObject* CreatureSenses::ClosestTarget(
    const std::vector<engine::Ref<engine::SceneObject>>& targets, Vector3 position,
    const engine::SceneObject* skip) {
    engine::SceneObject* best = nullptr;
    float bestSqr = 0.0f;
    for (const auto& ref : targets) {
        engine::SceneObject* t = ref.Get();
        if (!t || t == skip) continue;
        float sqr = (t->transform.Position() - position).SqrMagnitude();
        // The null test lets the first valid entry in, since bestSqr starts at 0 and no square is
        // below that. With squares 9, 4, 4 the second entry wins and the third does not replace
        // it.
        if (!best || sqr < bestSqr) {
            best = t;
            bestSqr = sqr;
        }
    }
    return best;
}

int CreatureSenses::ScanAround(Vector2 center, float radius, int mask, const engine::SceneObject& self,
                               std::vector<engine::Collider2D*>& scratch) {
    Physics2D::OverlapCircleAll(center, radius, scratch, mask);
    // A creature never senses itself: its own colliders (on its body or its children) drop out.
    std::erase_if(scratch, [&self](engine::Collider2D* c) {
        // Finds colliders driven by the creature's own body. The test below adds those on its
        // object or its descendants, including a child that has a body of its own.
        if (engine::Rigidbody2D* rb = c->attachedRigidbody(); rb && &rb->gameObject() == &self) return true;
        return &c->gameObject() == &self || c->transform().IsChildOf(self.transform);
    });
    return static_cast<int>(scratch.size());
}

engine::SceneObject* CreatureSenses::TargetOf(engine::Collider2D* collider) {
    if (engine::Rigidbody2D* rb = collider->attachedRigidbody()) return &rb->gameObject();
    return &collider->gameObject();
}

int CreatureSenses::SeeAround(Vector3 own, float radius, int mask, int wallMask, float castRadius,
                              const engine::SceneObject& self, std::vector<engine::Collider2D*>& scratch,
                              std::vector<engine::Ref<engine::SceneObject>>& detected) {
    detected.clear();
    // This count is taken before the wall test and counts colliders, not creatures: with five in
    // range and three hidden, five is returned and two are listed.
    int nearby = ScanAround({own.x, own.y}, radius, mask, self, scratch);
    for (engine::Collider2D* c : scratch) {
        engine::SceneObject* target = TargetOf(c);
        // Sight is tested to the object's position, not to the collider that was sensed. A
        // creature with two colliders in range is listed twice.
        if (!FatLineCast2D(own, target->transform.Position(), wallMask, castRadius))
            detected.emplace_back(target);
    }
    return nearby;
}

}  // namespace Deeplume::AI
