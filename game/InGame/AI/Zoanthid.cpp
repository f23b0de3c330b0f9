/*
 * Swings two parts between an open and a shut pose by turning them through the same angle with
 * opposite signs. Enabling snaps them open at once; after that, trigger contacts tagged "Player"
 * go through Fold, which replaces both running tweens with new ones.
 */
#include "game/InGame/AI/Zoanthid.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

void Zoanthid::Reflect(engine::TypeBuilder<Zoanthid>& t) {
    t.Field("topPart", &Zoanthid::topPart);
    t.Field("lowPart", &Zoanthid::lowPart);
}

void Zoanthid::Awake() {
    openedAngle = {65.0f, 0.0f, 0.0f};
    closedAngle = {0.0f, 0.0f, 0.0f};
}

void Zoanthid::OnEnable() {
    if (topPart) topPart->transform.SetLocalEulerAngles(openedAngle * -1.0f);
    if (lowPart) lowPart->transform.SetLocalEulerAngles(openedAngle);
}

void Zoanthid::OnDisable() {
    topTween.Kill();
    lowTween.Kill();
}

// Killing first keeps a delayed reopening from undoing a new touch. For openedAngle the top part
// goes to -65 degrees about x and the low part to 65.
void Zoanthid::Fold(engine::Vector3 angle, float duration, float delay) {
    topTween.Kill();
    lowTween.Kill();
    if (topPart)
        topTween = engine::Tween::LocalRotate(topPart->transform, angle * -1.0f, duration).SetDelay(delay);
    if (lowPart) lowTween = engine::Tween::LocalRotate(lowPart->transform, angle, duration).SetDelay(delay);
}

void Zoanthid::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("Player")) Fold(closedAngle, engine::Random::Range(0.5f, 1.5f), 0.0f);
}

void Zoanthid::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.CompareTag("Player"))
        Fold(openedAngle, engine::Random::Range(0.75f, 4.0f), engine::Random::Range(0.5f, 2.0f));
}
