/*
 * Holds no state of its own: the jaw reference, its offset and the last damage time belong to the
 * caller and are passed in. Swallowing runs in order: FindMonster finds the jaws, Seize stores the
 * jaw and the offset, and RideJaw needs both at each step until it reports Swallowed. Contact
 * damage is a separate path with its own time limit. Being eaten by another creature ends in
 * Despawn, which chooses between the pool and destruction.
 */
#include "game/InGame/AI/CreatureEncounters.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/tween/Tween.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/AI/Monster.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"

using Deeplume::Constants::SpawnPoolNames;
using engine::Vector3;

namespace Deeplume::AI {

bool CreatureEncounters::IsSwallowingMouth(const engine::Collider2D& other) {
    return other.CompareTag("Deadly");
}

Monster* CreatureEncounters::FindMonster(const engine::Transform& mouth) {
    return mouth.gameObject().GetComponentInParent<Monster>();
}

bool CreatureEncounters::Seize(Monster& monster, engine::Transform& self, engine::Transform* model,
                               engine::Ref<engine::SceneObject>& predatorMouth,
                               Vector3& predatorMouthOffset) {
    if (model && monster.monsterFront) model->SetRotation(monster.monsterFront->transform.Rotation());
    // Written before the check, so after a false return the caller's reference is empty and the
    // model may already have turned.
    predatorMouth = monster.lowerJawRef;
    if (!predatorMouth) return false;
    predatorMouthOffset = predatorMouth->transform.Position() - self.Position();
    return true;
}

CreatureEncounters::RideOutcome CreatureEncounters::RideJaw(
    engine::Transform& self, const engine::Ref<engine::SceneObject>& predatorMouth,
    Vector3 predatorMouthOffset) {
    engine::SceneObject* jaw = predatorMouth.Get();
    if (!jaw || !jaw->activeInHierarchy()) return RideOutcome::Swallowed;
    // Seize stored jaw minus creature, so subtracting it keeps the gap: a jaw at x 10 and a
    // creature at 8 give 2, and once the jaw is at 12 the creature goes to 10.
    self.SetPosition(jaw->transform.Position() - predatorMouthOffset);
    return self.Position().z > kSwallowedDepth ? RideOutcome::Swallowed : RideOutcome::Riding;
}

bool CreatureEncounters::IsBlocker(const engine::Collider2D& other) {
    return other.CompareTag("MonsterBlocker");
}

bool CreatureEncounters::HurtPlayer(GameManager& hub, const engine::Collision2D& collision,
                                    Vector3 selfPosition, const ContactDamage& damage,
                                    float& lastDamageTime) {
    float now = engine::Time::time();
    // A gap of exactly 0.5 s is still refused. The time is stored only past this check, so refused
    // touches do not prolong the wait.
    if (now - lastDamageTime <= kContactDamageInterval) return false;
    lastDamageTime = now;
    if (Jelly* jelly = hub.PlayerScript.Get(); jelly && damage.damagesPlayer)
        jelly->Damage(damage.contactDamage, damage.deathType);
    engine::Vector2 point = collision.point();
    if (!damage.effect.empty()) SpawnEffect(damage.effect, Vector3(point.x, point.y, 0.0f), 5.0f);
    if (damage.knockBack) {
        if (engine::Rigidbody2D* body = collision.rigidbody()) {
            // Not normalised, so the force grows with the distance between the two positions: a
            // push of (2, 0) with a force of 3 adds (6, 0).
            Vector3 push = collision.transform().Position() - selfPosition;
            body->AddForce(engine::Vector2{push.x, push.y} * damage.knockBackForce);
        }
    }
    return true;
}

void CreatureEncounters::SpawnEffect(std::string_view name, Vector3 position, float lifetime) {
    engine::SpawnPool& pool = engine::Pools::Get().Pool(SpawnPoolNames::Effects);
    engine::Ref<engine::SceneObject> fx = pool.Spawn(name, position);
    if (fx) pool.Despawn(fx.Get(), lifetime);
}

void CreatureEncounters::ShrinkAway(engine::Component& creature, engine::Tween& eatenAnim) {
    // Must come before the assignment, which replaces the handle through which the former tween
    // can be stopped.
    eatenAnim.Kill();
    eatenAnim = engine::Tween::Scale(creature.transform(), 0.1f, kShrinkTime);
    // The return to the pool is a routine of its own, so that a clear-all of the tweens (a game over)
    // cannot leave a shrunken creature out of its pool.
    creature.StartRoutine(
        [](engine::Component* self) -> engine::Routine {
            // The creature comes in as a parameter, which the coroutine frame copies; a capture
            // would live in the temporary lambda and dangle after this wait. The wait equals the
            // tween's duration, so the shrinking has its full time.
            co_await engine::Seconds(kShrinkTime);
            Despawn(self->gameObject());
        }(&creature),
        "ReturnWhenEaten");
}

void CreatureEncounters::Despawn(engine::SceneObject& self) {
    engine::SpawnPool& pool = engine::Pools::Get().Pool(SpawnPoolNames::Wildlife);
    if (pool.IsSpawned(&self))
        pool.Despawn(&self);
    else
        self.world().Destroy(&self);
}

}  // namespace Deeplume::AI
