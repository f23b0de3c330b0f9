#include "game/InGame/AI/Worm.h"

#include "engine/core/World.h"
#include "game/InGame/AI/WormBrain.h"

using Deeplume::AI::WormBrain;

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
    t.Field("debugMode", &Worm::debugMode);
    t.Field("target", &Worm::target);
    t.Field("baseRigidbody", &Worm::baseRigidbody);
    t.Field("headRigidbody", &Worm::headRigidbody);
    t.Field("leftClawRigidbody", &Worm::leftClawRigidbody);
    t.Field("rightClawRigidbody", &Worm::rightClawRigidbody);
    t.Field("speed", &Worm::speed);
    t.Field("preyLayers", &Worm::preyLayers);
    t.Field("obstacleLayers", &Worm::obstacleLayers);
    t.Message("Bite", &Worm::Bite);
    t.Message("OpenMouth", &Worm::OpenMouth);
    t.Routine("Idle", &Worm::Idle);
    t.Routine("Watch", &Worm::Watch);
    t.Routine("Attack", &Worm::Attack);
    t.Routine("Hide", &Worm::Hide);
    t.Routine("ProximityWatch", &Worm::ProximityWatch);
}

void Worm::Awake() {
    thisTransform = &transform();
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
