/*
 * Runs an ambush zone as a timed sequence driven by a few flags. Enabling the component decides
 * whether the zone is armed. An armed zone starts Observe when the player enters, and Observe
 * draws random waits and launches Attack. Attack only switches things on and off at fixed moments,
 * while FixedUpdate does the continuous movement, reading `following` for the head and
 * `jawsActive` for the jaws. Disabling stops the routines and clears the flags, so that the next
 * enabling starts from rest.
 */
#include "game/InGame/AI/Monster.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
// Apart from kJawGrowTime, which is a duration, these are seconds since the attack began, and
// Attack waits for the differences between them. The jaws grow from 1.0 to 1.5, so the mouth goes
// live at 1.35 while they are still growing.
constexpr float kScreenshotAt = 1.0f;
constexpr float kJawGrowTime = 0.5f;
constexpr float kBiteAt = 1.35f;
constexpr float kBiteEndsAt = 1.85f;
constexpr float kJawsCloseAt = 2.85f;
constexpr float kAttackEndsAt = 6.85f;

// Two equal points give no direction to look along, so that case gets the identity rotation.
Quaternion LookAt(Vector3 from, Vector3 to) {
    Vector3 forward = to - from;
    return forward.SqrMagnitude() > 0.0f ? Quaternion::LookRotation(forward) : Quaternion::identity();
}
}  // namespace

void Monster::Reflect(engine::TypeBuilder<Monster>& t) {
    t.Field("anim", &Monster::anim);
    t.Field("monsterFront", &Monster::monsterFront);
    t.Field("mouthCollider", &Monster::mouthCollider);
    t.Field("mouthCenter", &Monster::mouthCenter);
    t.Field("difficultyTrigger", &Monster::difficultyTrigger);
    t.Field("rarity", &Monster::rarity);
    t.Field("upperJaw", &Monster::upperJaw);
    t.Field("lowerJaw", &Monster::lowerJaw);
    t.Field("upperJawRef", &Monster::upperJawRef);
    t.Field("lowerJawRef", &Monster::lowerJawRef);
    t.Field("JawParticles", &Monster::JawParticles);
    // Routines are started by name in this class, so the names registered here must match the
    // strings given to StartRoutine.
    t.Message("Shake", &Monster::Shake);
    t.Routine("Observe", &Monster::Observe);
    t.Routine("Attack", &Monster::Attack);
}

void Monster::Awake() {
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        gameManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = gameManager.Get()) player = hub->Player;
    thisTransform = &transform();
    if (anim) monster = &anim->gameObject();
    if (JawParticles) jawParticlesTsfm = &JawParticles->gameObject();
    upperJawGO = upperJaw;
    lowerJawGO = lowerJaw;
}

void Monster::OnEnable() {
    // Everything is hidden before the checks below, so a zone that ends up unarmed shows nothing
    // and cannot bite.
    if (mouthCollider) mouthCollider->SetActive(false);
    SetJawsActive(false);
    if (monster) monster->SetActive(false);
    GameManager* hub = gameManager.Get();
    difficulty = hub ? hub->Difficulty : 0;
    if (difficulty < difficultyTrigger) return;
    // The draw must exceed `rarity`, so a higher value makes the monster rarer: with draws spread
    // evenly from 0 to 1, a rarity of 0.7 arms about three enablings in ten.
    if (!(engine::Random::Value() > rarity)) return;
    zoneActive = true;
    if (monsterFront) monsterFront->transform.SetRotation(Quaternion::identity());
    Vector3 own = thisTransform->Position();
    // The point the head turns toward during an attack: the zone's own x and y, pushed to
    // kAttackDepth.
    newAttackPosition = {own.x, own.y, kAttackDepth};
    if (upperJaw) upperJaw->transform.SetLocalScale(Vector3::one());
    if (lowerJaw) lowerJaw->transform.SetLocalScale(Vector3::one());
    vectorAlmostZero = {0.01f, 0.01f, 0.01f};
    mouthColliderTsfm = mouthCollider;
    WakePlayer();
}

void Monster::OnDisable() {
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    zoneActive = false;
    triggered = false;
    playerInside = false;
    // A zone switched off mid-attack must be able to attack again when it comes back.
    StopAllRoutines();
    KillJawTweens();
    attacking = false;
    following = false;
    jawsActive = false;
    if (JawParticles) JawParticles->Clear();
}

void Monster::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!zoneActive || !other.CompareTag("Player")) return;
    playerInside = true;
    // `playerInside` is refreshed on each entry, but while `triggered` holds, a further entry
    // starts no other Observe.
    if (triggered) return;
    triggered = true;
    StartRoutine("Observe");
}

void Monster::OnTriggerExit2D(engine::Collider2D& other) {
    if (!other.CompareTag("Player")) return;
    triggered = false;
    playerInside = false;
}

engine::Routine Monster::Observe() {
    while (true) {
        GameManager* hub = gameManager.Get();
        if (hub && hub->gameOver) co_return;
        nextAttackInterval = engine::Random::Range(kMinAttackInterval, kMaxAttackInterval);
        co_await engine::Seconds(nextAttackInterval);
        // Both conditions are read after the wait. A player who has left by then is spared this
        // time, and since an attack lasts 6.85 s while a wait can be as short as 1.5 s,
        // `attacking` keeps a second one from starting on top of it.
        if (triggered && !attacking) StartRoutine("Attack");
    }
}

engine::Routine Monster::Attack() {
    engine::AudioSystem::Get().Play("Danger2");
    attacking = true;
    if (monster) monster->SetActive(true);
    if (anim) anim->Play("attack_1");
    if (engine::SceneObject* front = monsterFront.Get()) {
        Vector3 at = player ? player->transform.Position() : front->transform.Position();
        front->transform.SetPosition(at);
        front->transform.SetRotation(LookAt(at, newAttackPosition));
    }
    following = true;
    velocity = {};
    // Higher difficulty shortens the smoothing time, so the head catches up faster: difficulty 30
    // gives 0.6 - 0.1 = 0.5, and from 45 upward it stays at 0.45.
    damping = 0.6f - engine::Mathf::Clamp(static_cast<float>(difficulty) / 300.0f, 0.0f, 0.15f);

    co_await engine::Seconds(kScreenshotAt);
    if (GameManager* hub = gameManager.Get()) Deeplume::AI::CreatureHubLinks::TakeDeathScreenshot(*hub);
    SetJawsActive(true);
    // Growths left from an earlier attack must end first, or two tweens would drive the same
    // scale.
    KillJawTweens();
    auto grow = [this](engine::SceneObject* jaw) -> engine::Tween {
        if (!jaw) return {};
        // The full size is the one the zone set when armed, so that a growth cut short leaves no trace.
        jaw->transform.SetLocalScale(vectorAlmostZero);
        return engine::Tween::Scale(jaw->transform, Vector3::one(), kJawGrowTime).SetTarget(this);
    };
    upperGrowth_ = grow(upperJaw.Get());
    lowerGrowth_ = grow(lowerJaw.Get());

    co_await engine::Seconds(kBiteAt - kScreenshotAt);
    // The head freezes for the bite, because the mouth collider below is placed only once and
    // would not follow it.
    following = false;
    if (mouthCollider) mouthCollider->SetActive(true);
    WakePlayer();
    engine::SceneObject* front = monsterFront.Get();
    if (engine::SceneObject* fx = jawParticlesTsfm.Get()) {
        if (mouthCenter) fx->transform.SetPosition(mouthCenter->transform.Position());
        if (front) fx->transform.SetRotation(front->transform.Rotation());
        if (JawParticles) JawParticles->Play();
    }
    if (engine::SceneObject* mouth = mouthColliderTsfm.Get(); mouth && front) {
        // The mouth goes one unit ahead of the head, along its facing flattened to the XY plane,
        // at depth 0. A head at (3, 2) facing (0.6, 0, 0.8) puts it at (4, 2, 0).
        Vector3 f = front->transform.Forward();
        engine::Vector2 ahead = engine::Vector2{f.x, f.y}.Normalized();
        Vector3 p = front->transform.Position();
        mouth->transform.SetPosition({p.x + ahead.x, p.y + ahead.y, 0.0f});
    }
    Shake();

    co_await engine::Seconds(kBiteEndsAt - kBiteAt);
    if (GameManager* hub = gameManager.Get()) {
        if (ExplorationManager* exploration = hub->explorationManager.Get();
            exploration && !exploration->mutamaraDiscovered) {
            exploration->mutamaraDiscovered = true;
            exploration->DiscoverLifeformByName("Mutamara");
        }
    }
    if (mouthCollider) mouthCollider->SetActive(false);

    co_await engine::Seconds(kJawsCloseAt - kBiteEndsAt);
    SetJawsActive(false);

    // Four seconds of rest with the jaws already gone; `attacking` stays set, so Observe cannot
    // launch another attack meanwhile.
    co_await engine::Seconds(kAttackEndsAt - kJawsCloseAt);
    attacking = false;
}

void Monster::FixedUpdate() {
    float dt = engine::Time::fixedDeltaTime();
    engine::SceneObject* front = monsterFront.Get();
    // The head stops tracking as soon as the player leaves the zone, though the attack itself
    // plays on to its end.
    if (attacking && following && playerInside && front && player) {
        Vector3 head = front->transform.Position();
        Vector3 target = player->transform.Position();
        head.x = engine::Mathf::SmoothDamp(head.x, target.x, velocity.x, damping, dt);
        head.y = engine::Mathf::SmoothDamp(head.y, target.y, velocity.y, damping, dt);
        front->transform.SetPosition(head);
        // The turn covers a fraction of the remaining angle each step: with a step of 0.02 s and
        // damping 0.5 that is 0.2.
        front->transform.SetRotation(Quaternion::Slerp(
            front->transform.Rotation(), LookAt(head, newAttackPosition), dt * damping * 20.0f));
    }
    // Only position and rotation are copied from the reference objects, which leaves the scale to
    // the growth tweens.
    if (jawsActive) {
        if (upperJaw && upperJawRef)
            upperJaw->transform.SetPositionAndRotation(upperJawRef->transform.Position(),
                                                       upperJawRef->transform.Rotation());
        if (lowerJaw && lowerJawRef)
            lowerJaw->transform.SetPositionAndRotation(lowerJawRef->transform.Position(),
                                                       lowerJawRef->transform.Rotation());
    }
}

void Monster::Shake() {
    GameManager* hub = gameManager.Get();
    if (engine::Camera* camera = hub ? hub->mainCamera.Get() : nullptr)
        camera->gameObject().SendMessage("ShakeCamera", {}, false);
}

void Monster::SetJawsActive(bool active) {
    if (upperJawGO) upperJawGO->SetActive(active);
    if (lowerJawGO) lowerJawGO->SetActive(active);
    // The flag changes together with the objects, since FixedUpdate relies on it to know when to
    // carry the jaws.
    jawsActive = active;
}

void Monster::KillJawTweens() {
    upperGrowth_.Kill();
    lowerGrowth_.Kill();
    upperGrowth_ = {};
    lowerGrowth_ = {};
}

void Monster::WakePlayer() {
    // A jellyfish at rest sleeps in the physics world, and a sleeping body meets no collider switched on
    // under it: wake it, so that a bite or a zone appearing around it is felt.
    if (engine::Rigidbody2D* body = player ? player->GetComponent<engine::Rigidbody2D>() : nullptr)
        body->WakeUp();
}
