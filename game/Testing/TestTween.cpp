/*
 * Starts one endless tween when the object starts: -1 loops means no end, and Yoyo reverses the
 * direction on each pass.
 */
#include "game/Testing/TestTween.h"

#include "engine/tween/Tween.h"

void TestTween::Reflect(engine::TypeBuilder<TestTween>& t) {
    t.Field("targetPos", &TestTween::targetPos).Field("duration", &TestTween::duration, 0.0, 3600.0);
}

void TestTween::Start() {
    engine::Tween::Move(transform(), targetPos, duration)
        .SetEase(engine::Ease::InOutCubic)
        .SetLoops(-1, engine::LoopType::Yoyo);
}
