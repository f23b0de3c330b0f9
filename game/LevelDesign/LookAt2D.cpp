/*
 * Start may swap the target for the game manager's player; each Update then overwrites the
 * object's whole rotation with the target's bearing.
 */
#include "game/LevelDesign/LookAt2D.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "game/InGame/GameManager.h"

void LookAt2D::Reflect(engine::TypeBuilder<LookAt2D>& t) {
    t.Field("target", &LookAt2D::target);
    t.Field("lookAtPlayer", &LookAt2D::lookAtPlayer);
}

void LookAt2D::Start() {
    if (!lookAtPlayer) return;
    if (GameManager* hub = GameManager::Instance()) target = hub->Player;
}

void LookAt2D::Update() {
    const engine::SceneObject* to = target.Get();
    if (!to) return;
    engine::Vector3 own = transform().Position(), at = to->transform.Position();
    // A target directly above, 5 units up, gives atan2(5, 0), or 90 degrees.
    float degrees = std::atan2(at.y - own.y, at.x - own.x) * engine::Mathf::Rad2Deg;
    transform().SetEulerAngles({0.0f, 0.0f, degrees});
}
