/*
 * OnEnable notes the current position and starts an endless routine, which after each wait builds
 * a new position from the target's tracked axes and the noted place. A world shift reaches the
 * noted place through the registered message.
 */
#include "game/LevelDesign/TrackPosition.h"

#include <algorithm>

void TrackPosition::Reflect(engine::TypeBuilder<TrackPosition>& t) {
    t.Field("target", &TrackPosition::target);
    t.Field("trackX", &TrackPosition::trackX);
    t.Field("trackY", &TrackPosition::trackY);
    t.Field("trackZ", &TrackPosition::trackZ);
    t.Field("minMaxY", &TrackPosition::minMaxY);
    t.Field("interval", &TrackPosition::interval);
    t.Message("OnWorldShift", &TrackPosition::OnWorldShift);
}

void TrackPosition::OnEnable() {
    startPos = transform().Position();
    StartRoutine(Track());
}

engine::Routine TrackPosition::Track() {
    for (;;) {
        // The wait comes first, so that the loop still yields on the path that finds no target.
        co_await engine::Seconds{interval};
        const engine::SceneObject* to = target.Get();
        if (!to) continue;
        engine::Vector3 at = to->transform.Position();
        engine::Vector3 p{trackX ? at.x : startPos.x, trackY ? at.y : startPos.y, trackZ ? at.z : startPos.z};
        // A reversed range holds the height at its lower end rather than failing.
        p.y = std::max(minMaxY.x, std::min(p.y, minMaxY.y));
        transform().SetPosition(p);
    }
}
