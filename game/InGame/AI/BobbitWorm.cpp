/*
 * Connects one kind of worm to the behaviour shared through WormBrain. The callbacks and routines
 * here hand over the worm itself, and where needed its tuning, and hold no logic beyond the setup
 * in Awake. A change of numbers belongs in kTuning, a change of behaviour in WormBrain.
 */
#include "game/InGame/AI/BobbitWorm.h"

#include "engine/core/World.h"
#include "game/InGame/AI/WormBrain.h"

using Deeplume::AI::WormBrain;

const Deeplume::AI::WormTuning BobbitWorm::kTuning{
    .idleInterval = 1.0f,
    .rangeSqr = 43.0f,
    .watchFirstMin = 0.3f,
    .watchFirstMax = 0.5f,
    .watchFirstExtra = 0.25f,
    .watchInterval = 0.25f,
    .attackTimeLimit = 2.0f,
    .retraction = 5.0f,
    .clawTorque = 12.0f,
};

void BobbitWorm::Reflect(engine::TypeBuilder<BobbitWorm>& t) {
    WormBrain::Reflect(t);
}

void BobbitWorm::Awake() {
    thisTransform = &transform();
    // In debug mode the worm keeps whatever GManager, player and target it already has; only
    // thisTransform is set.
    if (debugMode) return;
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        GManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = GManager.Get()) player = target = hub->Player;
}

void BobbitWorm::OnEnable() {
    WormBrain::Enable(*this);
}

void BobbitWorm::FixedUpdate() {
    WormBrain::FixedStep(*this, kTuning);
}

void BobbitWorm::Bite() {
    WormBrain::Bite(*this);
}

void BobbitWorm::OpenMouth() {
    WormBrain::OpenMouth(*this);
}

engine::Routine BobbitWorm::Idle() {
    return WormBrain::Idle(*this, kTuning);
}

engine::Routine BobbitWorm::Watch() {
    return WormBrain::Watch(*this, kTuning);
}

engine::Routine BobbitWorm::Attack() {
    return WormBrain::Attack(*this, kTuning);
}

engine::Routine BobbitWorm::Hide() {
    return WormBrain::Hide(*this);
}

engine::Routine BobbitWorm::ProximityWatch() {
    return WormBrain::ProximityWatch(*this);
}
