/*
 * Holds the mouth geometry that needs no knowledge of the worm's class: aiming, probing and
 * recognising the target.
 */
#include "game/InGame/AI/WormBrain.h"

#include "engine/physics/Collider2D.h"

namespace Deeplume::AI {

float WormBrain::MouthAngle(engine::Vector2 d) {
    float a = std::atan2(d.y, -d.x) * engine::Mathf::Rad2Deg;
    if (a < 0.0f) a += 360.0f;
    // Mirrors the angle because the mouth is on -X: straight up (0, 1) gives 90, then 270.
    return 360.0f - a;
}

engine::RaycastHit2D WormBrain::MouthRay(const engine::Transform& head, float length, int mask) {
    engine::Vector3 p = head.Position();
    engine::Vector3 back = head.Right() * -1.0f;
    return engine::Physics2D::Raycast({p.x, p.y}, engine::Vector2{back.x, back.y}.Normalized(), length, mask);
}

bool WormBrain::IsTarget(const engine::RaycastHit2D& hit, const engine::SceneObject* target) {
    if (!hit || !target) return false;
    // The body is tested first, as its object may differ from the collider's.
    if (const engine::Rigidbody2D* body = hit.rigidbody(); body && &body->gameObject() == target) return true;
    const engine::Transform& t = hit.collider->transform();
    return &t.gameObject() == target || t.IsChildOf(target->transform);
}

}  // namespace Deeplume::AI
