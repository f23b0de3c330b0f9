/*
 * Runs one boulder from enable to pool return. Awake caches the body, hub and player; OnEnable
 * clears `despawned` and starts the routines that poll speed and distance. Both loops run while
 * `despawned` is false, and ReturnToPool sets it, whether the cleaner trigger or the distance
 * check called it. A persistent boulder skips the distance check and goes back to its starting
 * pose on enabling.
 */
#include "game/InGame/Misc/Boulder.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/render/ParticleSystem.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tools/UTools.h"

using Deeplume::Constants::SpawnPoolNames;

// The routine names must match the strings OnEnable passes to StartRoutine.
void Boulder::Reflect(engine::TypeBuilder<Boulder>& t) {
    t.Field("persistent", &Boulder::persistent)
        .Field("bubbles", &Boulder::bubbles)
        .Field("SFX_Collision", &Boulder::SFX_Collision)
        .Field("checkInterval", &Boulder::checkInterval, 0.05, 60.0)
        .Routine("AutoDespawn", &Boulder::AutoDespawn)
        .Routine("MakeBubbles", &Boulder::MakeBubbles);
}

void Boulder::Awake() {
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
    gameManager = GameManager::Instance();
    if (GameManager* hub = gameManager.Get()) player = hub->Player;
    if (persistent) {
        localStartPos = transform().LocalPosition();
        localStartRot = transform().LocalRotation();
    }
}

void Boulder::OnEnable() {
    // Cleared before the routines start, since a reused boulder still carries true from its last
    // life and both loops would end at once.
    despawned = false;
    if (!persistent) {
        StartRoutine("AutoDespawn");
        if (GameManager* hub = gameManager.Get()) hub->activeElements.emplace_back(&gameObject());
    }
    StartRoutine("MakeBubbles");
    // Off until MakeBubbles takes its first speed sample half a second later.
    UTools::EmitParticles(bubbles.Get(), false);
    if (persistent) {
        transform().SetLocalPosition(localStartPos);
        transform().SetLocalRotation(localStartRot);
        // The body keeps the place where it was last simulated unless it is told.
        if (engine::Rigidbody2D* body = thisRigidbody2D.Get()) {
            // Read back in world space after the local pose is set, because the body takes world
            // coordinates and the boulder may have a moved parent.
            engine::Vector3 at = transform().Position();
            body->SetPosition({at.x, at.y});
            body->SetRotation(transform().EulerAngles().z);
            body->SetVelocity({});
            body->SetAngularVelocity(0.0f);
        }
    }
}

void Boulder::OnDisable() {
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    if (GameManager* hub = gameManager.Get()) {
        auto& list = hub->activeElements;
        // Drops this boulder and sweeps out entries whose object is gone. A persistent boulder was
        // not added by OnEnable, so for it this is just the sweep.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const auto& r) { return !r || r.Get() == &gameObject(); }),
                   list.end());
    }
}

float Boulder::Speed() const {
    const engine::Rigidbody2D* body = thisRigidbody2D.Get();
    return body ? body->velocity().Magnitude() : 0.0f;
}

// The limit is a squared distance: 1000 means about 31.6 units in the XY plane. Without a player
// the boulder stays.
engine::Routine Boulder::AutoDespawn() {
    while (!despawned) {
        co_await engine::Seconds(checkInterval);
        const engine::SceneObject* p = player.Get();
        if (!despawned && p &&
            UTools::GetSqrDistXY(transform().Position(), p->transform.Position()) > kDespawnSqrDistance)
            ReturnToPool();
    }
}

engine::Routine Boulder::MakeBubbles() {
    while (!despawned) {
        co_await engine::Seconds(kBubblesInterval);
        // The flag may have been set during the wait, and the emitter must not be switched on
        // again after that.
        if (despawned) break;
        UTools::EmitParticles(bubbles.Get(), Speed() > kBubblesSpeed);
    }
}

void Boulder::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.CompareTag("Wall") && !collision.CompareTag("Boulder")) return;
    float now = engine::Time::time();
    if (now <= sfxUnlockTime) return;
    // Contacts are reported once the step has resolved them, when a boulder stopped by a wall is already
    // still: the speed of the knock is the one it hit with.
    float speed = std::max(Speed(), collision.relativeVelocity().Magnitude());
    if (speed <= kKnockSpeed) return;
    engine::AudioSystem::Get().PlayAt(SFX_Collision, transform().Position());
    // Set after a knock is actually played, so soft contacts don't use up the pause. A knock at
    // 10.0 s silences others through 11.0 s.
    sfxUnlockTime = now + kKnockSoundPause;
}

void Boulder::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!despawned && other.CompareTag("Cleaner")) ReturnToPool();
}

void Boulder::ReturnToPool() {
    engine::Pools::Get().Pool(SpawnPoolNames::LooseElements).Despawn(&gameObject());
    despawned = true;
}
