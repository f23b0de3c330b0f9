/*
 * Carries a bubble from launch to burst. OnEnable shows its parts, starts the emitters and both
 * routines, and sets the rising velocity; Update turns it upright while Squash changes its scale.
 * Contact, cleaner zones and distance all lead to Burst, which hides the parts, spawns the pop and
 * hands the object back to its pool. `despawned` ties these together: it stops the loops and makes
 * further bursts do nothing.
 */
#include "game/InGame/Misc/Bubble.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/render/ParticleSystem.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/AI/CreatureEncounters.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Tools/UTools.h"

using Deeplume::AI::CreatureEncounters;
using Deeplume::Constants::SpawnPoolNames;
using engine::Vector3;

void Bubble::Reflect(engine::TypeBuilder<Bubble>& t) {
    t.Field("mainBubble", &Bubble::mainBubble)
        .Field("mainCollider", &Bubble::mainCollider)
        .Field("bubbleParticles", &Bubble::bubbleParticles)
        .Field("hotFlow", &Bubble::hotFlow)
        .Field("bubbleDamage", &Bubble::bubbleDamage)
        .Field("checkInterval", &Bubble::checkInterval, 0.05, 60.0)
        .Routine("AutoDespawn", &Bubble::AutoDespawn)
        .Routine("Squash", &Bubble::Squash);
}

void Bubble::Awake() {
    GManager = GameManager::Instance();
    if (GameManager* hub = GManager.Get()) {
        player = hub->Player;
        playerScript = hub->PlayerScript;
    }
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void Bubble::Emit(bool on) {
    UTools::EmitParticles(bubbleParticles.Get(), on);
    UTools::EmitParticles(hotFlow.Get(), on);
}

void Bubble::OnEnable() {
    // Burst switched these two off, so a bubble reused from the pool needs them back on.
    if (mainBubble) mainBubble->SetActive(true);
    if (mainCollider) mainCollider->SetActive(true);
    despawned = false;
    Emit(true);
    StartRoutine("AutoDespawn");
    StartRoutine("Squash");
    if (engine::Rigidbody2D* body = thisRigidbody2D.Get()) {
        Vector3 up = transform().Up();
        // Set once from the tilt at launch. Update later turns the transform without touching this
        // velocity, so straightening up does not steer the bubble.
        body->SetVelocity(engine::Vector2{up.x, up.y} * kRiseSpeed);
    }
}

// DeltaAngle gives the signed short way round, so 350 degrees counts as a tilt of -10 and not as a
// large one.
void Bubble::Update() {
    // Whole degrees, halves to even: a tilt under half a degree either way is left as it is.
    if (std::nearbyint(engine::Mathf::DeltaAngle(0.0f, transform().EulerAngles().z)) == 0.0f) return;
    Vector3 up = transform().Up().Normalized();
    // The share of the remaining gap closed in this frame: about 3% at 60 frames per second. The
    // clamp keeps a frame longer than half a second from overshooting upright.
    float t = engine::Mathf::Clamp01(2.0f * engine::Time::deltaTime());
    transform().SetUp(up + (Vector3::up() - up) * t);
}

// x and y move by opposite steps, so their sum stays the same. From a scale of 1, y goes 0.95,
// 0.9, turns, then climbs in four steps to 1.1 and turns again, a full swing taking eight steps or
// 0.8 s.
engine::Routine Bubble::Squash() {
    bool squashing = true;
    while (!despawned) {
        co_await engine::Seconds(kSquashInterval);
        if (despawned) break;
        Vector3 s = transform().LocalScale();
        float d = squashing ? kSquashStep : -kSquashStep;
        s.x += d;
        s.y -= d;
        transform().SetLocalScale(s);
        // The steps add up with rounding errors: the turns are met within a hair.
        if (squashing && s.y <= 0.9f + kScaleTolerance)
            squashing = false;
        else if (!squashing && s.y >= 1.1f - kScaleTolerance)
            squashing = true;
    }
}

engine::Routine Bubble::AutoDespawn() {
    while (!despawned) {
        co_await engine::Seconds(checkInterval);
        const engine::SceneObject* p = player.Get();
        // 400 is a squared distance, so the bubble bursts beyond 20 units from the player.
        if (!despawned && p &&
            UTools::GetSqrDistXY(transform().Position(), p->transform.Position()) > kDespawnSqrDistance)
            Burst();
    }
}

void Bubble::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // One burn per bubble: a second contact in the same step finds it burst already.
    if (despawned) return;
    // Comes before the tag test because any contact ends the bubble, and before the damage so that
    // `despawned` is already set.
    Burst();
    if (!collision.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    if (Jelly* jelly = playerScript.Get()) jelly->Damage(bubbleDamage, DeathType::Bubble);
    Vector3 at = transform().Position();
    CreatureEncounters::SpawnEffect("FX_SpikeDamage", at, 3.0f);
    if (const engine::SceneObject* p = player.Get()) {
        if (auto* body = p->GetComponent<engine::Rigidbody2D>()) {
            // Points from the bubble to the player and grows with the gap: a player 0.5 units to
            // the right gets a force of 10 along x.
            Vector3 push = (p->transform.Position() - at) * kPushFactor;
            body->AddForce({push.x, push.y});
        }
    }
}

void Bubble::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("Cleaner")) Burst();
}

// Can be called repeatedly: the guard lets one pop and one return to the pool through per life.
void Bubble::Burst() {
    if (despawned) return;
    if (mainBubble) mainBubble->SetActive(false);
    if (mainCollider) mainCollider->SetActive(false);
    Vector3 at = transform().Position();
    engine::SpawnPool& effects = engine::Pools::Get().Pool(SpawnPoolNames::Effects);
    // Spawn may give back an empty ref, in which case there is no pop to put away.
    if (engine::Ref<engine::SceneObject> pop = effects.Spawn("BubblePop", at))
        effects.Despawn(pop.Get(), 5.0f);
    engine::Pools::Get().Pool(SpawnPoolNames::LooseElements).Despawn(&gameObject(), 1.0f);
    despawned = true;
    Emit(false);
}
