/*
 * Rotates the object on each update, either scaled by frame time or in fixed steps timed by the
 * real clock.
 */
#include "game/LevelDesign/Infinite_Rotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Infinite_Rotation::Reflect(engine::TypeBuilder<Infinite_Rotation>& t) {
    t.Field("direction", &Infinite_Rotation::direction);
    t.Field("speed", &Infinite_Rotation::speed);
    t.Field("localRotation", &Infinite_Rotation::localRotation);
    t.Field("ignoreTimescale", &Infinite_Rotation::ignoreTimescale);
}

void Infinite_Rotation::Update() {
    float step;
    if (ignoreTimescale) {
        float now = engine::Time::realtimeSinceStartup();
        if (now <= nextFrame) return;
        // Counting from now means a long frame gives one step, with no catching up.
        nextFrame = now + kRealTimeStep;
        // Here `speed` is the amount per step, not per second.
        step = speed;
    } else {
        step = engine::Time::deltaTime() * speed;
    }
    transform().Rotate(direction * step, !localRotation);
}
