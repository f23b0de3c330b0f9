/*
 * Bobs the picto's local height between its resting place and -0.5 with an endless tween, and
 * switches the whole object off when any collider enters its trigger.
 */
#include "game/LevelDesign/Arrow.h"

void Arrow::Reflect(engine::TypeBuilder<Arrow>& t) {
    t.Field("ArrowPicto", &Arrow::ArrowPicto);
}

void Arrow::Awake() {
    if (engine::SceneObject* picto = ArrowPicto.Get()) startPos = picto->transform.LocalPosition();
}

void Arrow::OnEnable() {
    // The tween loops without end, so an earlier one must stop before the position is reset.
    arrowTween.Kill();
    engine::SceneObject* picto = ArrowPicto.Get();
    if (!picto) return;
    picto->transform.SetLocalPosition(startPos);
    arrowTween = engine::Tween::LocalMoveY(picto->transform, kBobTo, kBobDuration)
                     .SetEase(engine::Ease::OutQuad)
                     .SetLoops(-1, engine::LoopType::Yoyo);
}

void Arrow::OnTriggerEnter2D(engine::Collider2D&) {
    gameObject().SetActive(false);
}
