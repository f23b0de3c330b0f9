/*
 * Blinks a pictogram by walking a table of on and off beats in an endless routine started at each
 * enable.
 */
#include "game/UI/Misc/DoubleTapHint.h"

#include "engine/core/SceneObject.h"

void DoubleTapHint::Reflect(engine::TypeBuilder<DoubleTapHint>& t) {
    t.Field("tapPicto", &DoubleTapHint::tapPicto);
    // OnEnable starts the routine by this name, so the two strings must match.
    t.Routine("AnimateDoubleTap", &DoubleTapHint::AnimateDoubleTap);
}

void DoubleTapHint::OnEnable() {
    StartRoutine("AnimateDoubleTap");
}

engine::Routine DoubleTapHint::AnimateDoubleTap() {
    struct Beat {
        bool shown;
        float seconds;
    };
    // One round lasts 0.95 s: two flashes of 0.1 s with 0.15 s between them, then 0.6 s hidden.
    static constexpr Beat kBeats[] = {{true, 0.1f}, {false, 0.15f}, {true, 0.1f}, {false, 0.6f}};
    // Deactivating the object stops the routine.
    while (true) {
        for (const Beat& beat : kBeats) {
            if (engine::SceneObject* picto = tapPicto.Get()) picto->SetActive(beat.shown);
            co_await engine::Seconds(beat.seconds);
        }
    }
}
