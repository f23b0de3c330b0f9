/*
 * Answers a touch by an object tagged Player with a cloud and a pooled zone, and takes both back
 * on one shared clock. OnTriggerEnter2D checks readyTime and calls Release, which sets both times,
 * switches the emitters on and stores the zone's handle; Update ends the release once
 * emissionEndTime has passed, and OnDisable ends it early. ReturnZones empties the handle list in
 * either case.
 */
#include "game/InGame/AI/Actions/ReleaseToxins.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/AI/Actions/CloudEmitters.h"
#include "tovek/ExtensionMethods/PoolExtensions.h"

namespace Deeplume::Behaviours {

using Deeplume::AI::CloudEmitters;

namespace {
engine::SpawnPool& SystemPool(engine::World& world) {
    return engine::Pools::Get(world).Pool(Deeplume::Constants::SpawnPoolNames::System);
}
}  // namespace

void ReleaseToxins::Reflect(engine::TypeBuilder<ReleaseToxins>& t) {
    t.Field("emitters", &ReleaseToxins::emitters);
    t.Field("minimumInterval", &ReleaseToxins::minimumInterval);
    t.Field("emissionDuration", &ReleaseToxins::emissionDuration);
    t.Field("toxicZone", &ReleaseToxins::toxicZone);
}

void ReleaseToxins::OnEnable() {
    readyTime = 0.0f;
    CloudEmitters::Emit(emitters, false);
}

void ReleaseToxins::OnDisable() {
    if (applicationQuitting) return;
    CloudEmitters::Clear(emitters);
    ReturnZones();
}

void ReleaseToxins::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("Player") && readyTime < engine::Time::time()) Release();
}

void ReleaseToxins::Release() {
    const float now = engine::Time::time();
    // If minimumInterval is shorter than emissionDuration, releases overlap: with 2 and 5, touches
    // at 10 s and 13 s move the end from 15 s to 18 s, and both zones stay until then.
    readyTime = now + minimumInterval;
    emissionEndTime = now + emissionDuration;
    CloudEmitters::Emit(emitters, true);
    if (toxicZone.empty()) return;
    engine::SpawnPool& pool = SystemPool(world());
    if (engine::Transform* zone =
            Tovek::Extensions::PoolExtensions::TrySpawn(pool, toxicZone.name, transform().Position()))
        spawnedToxicZones.push_back(pool.Track(&zone->gameObject()));
}

void ReleaseToxins::Update() {
    if (CloudEmitters::Emitting(emitters) && emissionEndTime < engine::Time::time()) {
        CloudEmitters::Emit(emitters, false);
        ReturnZones();
    }
}

void ReleaseToxins::ReturnZones() {
    if (spawnedToxicZones.empty()) return;
    engine::SpawnPool& pool = SystemPool(world());
    for (const engine::PooledRef& zone : spawnedToxicZones) pool.Despawn(zone);
    // Cleared after the loop so that no handle is returned twice.
    spawnedToxicZones.clear();
}

}  // namespace Deeplume::Behaviours
