/*
 * Runs an ambush on the player in timed steps: a patrol loop waits, a check looks for cover over
 * the player, and an attack places the jaws, bites and rests. `attacking` ends the patrol loop,
 * and from then on each attack makes the next check itself. `Awake` must have found the player, or
 * the check gives up. With `cinematic` set, the setup, patrol and check are skipped, but `Scare`
 * still plays its clip and removes the squid.
 */
#include "game/InGame/AI/GiantSquid.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/GameManager.h"

using engine::Vector3;

namespace {
// Waiting times of one attack, in seconds: the next check comes 1.35 + 1.5 + 5 = 7.85 s after the
// attack began.
constexpr float kBiteAt = 1.35f;
constexpr float kBiteLasts = 1.5f;
constexpr float kRestAfterBite = 5.0f;
constexpr float kBackAwaySpeed = 15.0f;
constexpr float kScareFade = 0.15f;
constexpr float kDestroyDelay = 1.2f;
}  // namespace

void GiantSquid::Reflect(engine::TypeBuilder<GiantSquid>& t) {
    t.Field("cinematic", &GiantSquid::cinematic);
    t.Field("anim", &GiantSquid::anim);
    t.Field("monsterFront", &GiantSquid::monsterFront);
    t.Field("mouthCollider", &GiantSquid::mouthCollider);
    t.Field("difficultyTrigger", &GiantSquid::difficultyTrigger);
    t.Field("rarity", &GiantSquid::rarity);
    t.Field("restrictAngle", &GiantSquid::restrictAngle);
    t.Field("minAngle", &GiantSquid::minAngle);
    t.Field("maxAngle", &GiantSquid::maxAngle);
    t.Field("escape", &GiantSquid::escape);
    t.Field("monsterActivated", &GiantSquid::monsterActivated);
    t.Field("attackInterval", &GiantSquid::attackInterval);
    t.Field("wallsLayer", &GiantSquid::wallsLayer);
    t.Field("JawParticles", &GiantSquid::JawParticles);
    t.Message("Scare", &GiantSquid::Scare);
    t.Routine("MonsterPatrol", &GiantSquid::MonsterPatrol);
    t.Routine("Attack", &GiantSquid::Attack);
    t.Routine("DelayedDestroy", &GiantSquid::DelayedDestroy);
}

void GiantSquid::Awake() {
    if (cinematic) return;
    if (engine::SceneObject* hub = world().Find("Manager")) gameManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = gameManager.Get()) player = hub->Player;
    if (anim) monster = &anim->gameObject();
    if (mouthCollider) mouthCollider->SetActive(false);
    // The model stays hidden until the first attack switches it on.
    if (monster) monster->SetActive(false);
}

void GiantSquid::OnEnable() {
    if (cinematic) return;
    GameManager* hub = gameManager.Get();
    int difficulty = hub ? hub->Difficulty : 0;
    // The draw has to exceed `rarity`, so a larger value passes less often: about 70 % of enables
    // at 0.3, about 20 % at 0.8.
    if (difficulty < difficultyTrigger || !(engine::Random::Value() > rarity) || !CheckOrientation()) return;
    if (monsterFront) monsterFront->transform.SetRotation(engine::Quaternion::identity());
    Vector3 own = transform().Position();
    newAttackPosition = {own.x, own.y, 8.0f};
}

bool GiantSquid::CheckOrientation() const {
    if (!restrictAngle) return true;
    float z = transform().EulerAngles().z;
    // Both ends are allowed, and `minAngle` has to be the smaller one: with 350 and 10 no angle
    // would pass.
    return z >= minAngle && z <= maxAngle;
}

void GiantSquid::Update() {
    if (cinematic || !escape) return;
    engine::Transform& t = transform();
    t.SetLocalPosition(t.LocalPosition() - t.Forward() * (kBackAwaySpeed * engine::Time::deltaTime()));
}

engine::Routine GiantSquid::MonsterPatrol() {
    // The wait comes before the check, so the player has one full interval before the first attack
    // can start.
    while (!cinematic && monsterActivated && !attacking) {
        co_await engine::Seconds(attackInterval);
        CheckTarget();
    }
}

void GiantSquid::CheckTarget() {
    if (cinematic || !monsterActivated || !player) return;
    // Anything of the walls over the player's point hides it (the squid reaches no one inside rock).
    Vector3 p = player->transform.Position();
    TargetVisible = engine::Physics2D::OverlapPoint({p.x, p.y}, wallsLayer) == nullptr;
    if (TargetVisible) StartRoutine("Attack");
}

engine::Routine GiantSquid::Attack() {
    GameManager* hub = gameManager.Get();
    // Leaves before `attacking` is set, so a refused attack does not end the patrol loop.
    if (hub && hub->showGameOver) co_return;
    engine::AudioSystem::Get().Play("Danger2");
    attacking = true;
    if (anim) anim->Play("attack_1");
    if (monster) monster->SetActive(true);
    // The player's place is read once, here. Jaws and front stay at that point, which gives the
    // player 1.35 s to swim clear before the collider comes on.
    Vector3 at = player ? player->transform.Position() : transform().Position();
    if (mouthCollider) mouthCollider->transform.SetPosition(at);
    if (engine::SceneObject* front = monsterFront.Get()) {
        front->transform.SetPosition(at);
        Vector3 forward = newAttackPosition - at;
        // When both points coincide there is no direction to look along, and the old rotation is
        // kept.
        if (forward.SqrMagnitude() > 0.0f)
            front->transform.SetRotation(engine::Quaternion::LookRotation(forward));
    }
    co_await engine::Seconds(kBiteAt);
    if (mouthCollider) mouthCollider->SetActive(true);
    // Has to follow the switch above: the body must be awake while the collider is already there.
    WakePlayer();
    if (JawParticles) JawParticles->Play();
    co_await engine::Seconds(kBiteLasts);
    if (mouthCollider) mouthCollider->SetActive(false);
    co_await engine::Seconds(kRestAfterBite);
    // Cleared before the check, because the check may start the next attack, whose own flag must
    // not be overwritten.
    attacking = false;
    if (monsterActivated) CheckTarget();
}

void GiantSquid::Scare() {
    // An animation on the squid's own object takes precedence; the model's is the fallback.
    engine::Animation* own = GetComponent<engine::Animation>();
    if (!own) own = anim.Get();
    if (own) own->CrossFade("swimStart", kScareFade);
    StartRoutine("DelayedDestroy");
}

// The delay leaves the swim clip time to show before the object goes.
engine::Routine GiantSquid::DelayedDestroy() {
    co_await engine::Seconds(kDestroyDelay);
    world().Destroy(&gameObject());
}

void GiantSquid::WakePlayer() {
    // A jellyfish at rest sleeps in the physics world, and a sleeping body meets no collider switched on
    // under it: wake it, so that a bite or a zone appearing around it is felt.
    if (engine::Rigidbody2D* body = player ? player->GetComponent<engine::Rigidbody2D>() : nullptr)
        body->WakeUp();
}
