/*
 * Binds one kind of worm to the shared ambush logic: it supplies the fields and timing values, and
 * its callbacks and routines pass the worm itself to WormBrain, which changes its state.
 */
#include "game/InGame/AI/Worm.h"

#include "engine/core/World.h"
#include "game/InGame/AI/WormBrain.h"

using Deeplume::AI::WormBrain;

// The range is squared, so 80 is about 8.9 units. Equal first-watch bounds fix that delay at half
// a second.
const Deeplume::AI::WormTuning Worm::kTuning{
    .idleInterval = 2.0f,
    .rangeSqr = 80.0f,
    .watchFirstMin = 0.5f,
    .watchFirstMax = 0.5f,
    .watchFirstExtra = 0.0f,
    .watchInterval = 0.5f,
    .attackTimeLimit = 5.0f,
    .retraction = 2.0f,
    .clawTorque = 6.0f,
};

void Worm::Reflect(engine::TypeBuilder<Worm>& t) {
    WormBrain::Reflect(t);
}

void Worm::Awake() {
    thisTransform = &transform();
    // In debug mode the manager stays unset; the bite then still closes the mouth but takes no
    // screenshot.
    if (debugMode) return;
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        GManager = hub->GetComponent<GameManager>();
}

void Worm::OnEnable() {
    WormBrain::Enable(*this);
}

void Worm::FixedUpdate() {
    WormBrain::FixedStep(*this, kTuning);
}

void Worm::Bite() {
    WormBrain::Bite(*this);
}

void Worm::OpenMouth() {
    WormBrain::OpenMouth(*this);
}

engine::Routine Worm::Idle() {
    return WormBrain::Idle(*this, kTuning);
}

engine::Routine Worm::Watch() {
    return WormBrain::Watch(*this, kTuning);
}

engine::Routine Worm::Attack() {
    return WormBrain::Attack(*this, kTuning);
}

engine::Routine Worm::Hide() {
    return WormBrain::Hide(*this);
}

engine::Routine Worm::ProximityWatch() {
    return WormBrain::ProximityWatch(*this);
}
