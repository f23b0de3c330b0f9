/*
 * Makes an undiscovered lifeform findable, either by giving its own object a trigger collider or
 * by placing a pooled beacon at its position. OnEnable drives it: it checks for an earlier
 * discovery, sets up the marker once, and lists itself with the exploration manager. Disabling
 * hides the beacon and leaves the list, while DisableDiscovery ends the marker for good.
 * `removed_` records that end, and `initiated` tells first setup from later enablings.
 */
#include "game/InGame/Exploration/Discovery.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/Exploration/DiscoveryBeacon.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"

namespace {
constexpr const char* kBeaconTemplate = "DiscoveryBeacon";
}

void Discovery::Reflect(engine::TypeBuilder<Discovery>& t) {
    t.Field("selectedLifeform", &Discovery::selectedLifeform)
        .Field("discoveryMethod", &Discovery::discoveryMethod)
        .Field("beaconRepositionInterval", &Discovery::beaconRepositionInterval);
}

void Discovery::Awake() {
    thisTransform = &gameObject();
    if (engine::SceneObject* hub = world().FindWithTag("GameManager")) {
        explorationManager = hub->GetComponent<ExplorationManager>();
        gameManager = hub->GetComponent<GameManager>();
    }
}

void Discovery::OnEnable() {
    if (removed_) return;
    // Without an exploration manager the lifeform counts as undiscovered, so its marker is still
    // set up.
    discovered = explorationManager && explorationManager->IsLifeformDiscovered(selectedLifeform);
    if (discovered) {
        DisableDiscovery();
        return;
    }
    if (!initiated) {
        PlaceBeacon();
        // PlaceBeacon may have given up and removed this component, which must then neither start
        // a routine nor join the list.
        if (removed_) return;
    } else if (engine::SceneObject* beacon = spawnedBeacon.Get()) {
        beacon->SetActive(true);
        // The object may have moved while disabled, so the kept beacon is brought back to it.
        beacon->transform.SetPosition(gameObject().transform.Position());
    }
    if (discoveryMethod == DiscoveryMethod::MovingBeacon) StartRoutine(FollowMarker());
    if (explorationManager) {
        auto& list = explorationManager->currentlyEnabledDiscoveries;
        // The search keeps this marker from being listed twice.
        if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
    }
}

// Runs once. In the Self method it fits out its own object and spawns nothing, so `spawnedBeacon`
// stays empty there.
void Discovery::PlaceBeacon() {
    initiated = true;
    if (spawnedBeacon) return;
    if (discoveryMethod == DiscoveryMethod::Self) {
        engine::SceneObject& self = gameObject();
        engine::Rigidbody2D* body = self.GetComponent<engine::Rigidbody2D>();
        if (!body && (body = self.AddComponent<engine::Rigidbody2D>())) addedBody_ = true;
        // Only a body added here is made kinematic; one the object already had keeps its type.
        if (body && addedBody_) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        engine::CircleCollider2D* collider = self.AddComponent<engine::CircleCollider2D>();
        if (collider) {
            addedCollider_ = true;
            // Found by the scanner's overlap only: the marker must not become an obstacle.
            collider->SetIsTrigger(true);
        }
        thisRigidbody2D = body;
        thisCircleCollider2D = collider;
        // Without both parts the object could not be found, so the marker is withdrawn.
        if (!body || !collider) DisableDiscovery();
        return;
    }
    engine::Transform& at = gameObject().transform;
    spawnedBeacon = engine::Pools::Get(world())
                        .Pool(Deeplume::Constants::SpawnPoolNames::System)
                        .Spawn(kBeaconTemplate, at.Position(), at.Rotation());
    if (engine::SceneObject* beacon = spawnedBeacon.Get()) {
        beaconScript = beacon->GetComponent<DiscoveryBeacon>();
        // A pooled beacon may have served another lifeform, so it is told which one it now stands
        // for.
        if (beaconScript) beaconScript->beaconLifeform = selectedLifeform;
    }
}

// Moves the beacon in steps, once per interval, and ends when the beacon is gone or the object
// goes inactive; the next enabling starts it again.
engine::Routine Discovery::FollowMarker() {
    while (spawnedBeacon && gameObject().activeInHierarchy()) {
        spawnedBeacon->transform.SetPosition(gameObject().transform.Position());
        co_await engine::Seconds(beaconRepositionInterval);
    }
}

void Discovery::LeaveEnabledList() {
    if (!explorationManager) return;
    auto& list = explorationManager->currentlyEnabledDiscoveries;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Discovery::OnDisable() {
    // Always leave the list, even while pausing or quitting: a marker destroyed then would stay listed.
    LeaveEnabledList();
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    // The beacon is hidden but kept out of the pool, ready for the next enabling.
    if (discoveryMethod != DiscoveryMethod::Self)
        if (engine::SceneObject* beacon = spawnedBeacon.Get()) beacon->SetActive(false);
}

void Discovery::OnDestroy() {
    DespawnBeacon();
}

// The references are dropped first, so a second call, such as OnDestroy after DisableDiscovery,
// finds nothing to do.
void Discovery::DespawnBeacon() {
    engine::SceneObject* beacon = spawnedBeacon.Get();
    spawnedBeacon.Reset();
    beaconScript.Reset();
    if (!beacon || beacon->IsDestroying()) return;
    engine::SpawnPool& pool = engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::System);
    // Returned only while the pool still counts it as spawned, so a beacon already given back is
    // not despawned twice.
    if (pool.IsSpawned(beacon)) pool.Despawn(beacon);
}

void Discovery::DisableDiscovery() {
    if (removed_) return;
    // Set before the cleanup, so that further calls return at once.
    removed_ = true;
    DespawnBeacon();
    LeaveEnabledList();
    // Takes away just the parts this component added; a body that was there before stays.
    if (discoveryMethod == DiscoveryMethod::Self) {
        if (addedCollider_ && thisCircleCollider2D) world().Destroy(thisCircleCollider2D.Get());
        if (addedBody_ && thisRigidbody2D) world().Destroy(thisRigidbody2D.Get());
    }
    // Destroys the component alone; the lifeform's object remains in the scene.
    world().Destroy(this);
}
