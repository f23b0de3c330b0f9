/*
 * Starts the idle loop on enabling, then moves it to a position computed from the blob's place.
 */
#include "game/InGame/Misc/Blob.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void Blob::Reflect(engine::TypeBuilder<Blob>& t) {
    t.Field("thisAnimation", &Blob::thisAnimation);
}

float Blob::IdleOffset(float x, float y) {
    // The result lies between 0 and 2; at (0, 0) it is 1.
    return std::sin((x + y) * 0.5f) + 1.0f;
}

void Blob::OnEnable() {
    engine::Animation* a = thisAnimation.Get();
    if (!a) return;
    engine::Vector3 p = transform().Position();
    if (!a->IsPlaying("idle")) a->Play("idle");
    a->SetTime("idle", IdleOffset(p.x, p.y));
}
