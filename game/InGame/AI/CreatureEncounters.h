#pragma once
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/Services/Data/DeathType.h"

namespace engine {
class Collider2D;
class Component;
class Tween;
class Collision2D;
class SceneObject;
class Transform;
}  // namespace engine
class GameManager;
class Monster;

namespace Deeplume::AI {

// The encounters every creature shares: being swallowed by the giant jaws, being turned back by a
// blocker, hurting the player by touch, and going back to its pool.
class CreatureEncounters {
public:
    static constexpr float kContactDamageInterval = 0.5f;
    static constexpr float kSwallowedDepth = 5.0f;

    // --- swallowing ---
    // A trigger that swallows creatures: tagged "Deadly".
    static bool IsSwallowingMouth(const engine::Collider2D& other);
    // The jaws the mouth belongs to: the Monster on the collider's object or its nearest ancestor.
    static Monster* FindMonster(const engine::Transform& mouth);
    // Seizes the creature: its model takes the jaws' facing, and it remembers the jaw it rides and its
    // offset. False when the jaws have no lower jaw to ride.
    static bool Seize(Monster& monster, engine::Transform& self, engine::Transform* model,
                      engine::Ref<engine::SceneObject>& predatorMouth, engine::Vector3& predatorMouthOffset);
    enum class RideOutcome { Riding, Swallowed };
    // One physics step on the jaw: the creature is placed on it; Swallowed once it has been carried
    // deep enough, or when the jaw is gone (the creature then goes back to its pool rather than float).
    static RideOutcome RideJaw(engine::Transform& self, const engine::Ref<engine::SceneObject>& predatorMouth,
                               engine::Vector3 predatorMouthOffset);

    // --- blockers ---
    static bool IsBlocker(const engine::Collider2D& other);

    // --- touching the player ---
    struct ContactDamage {
        float contactDamage = 0.0f;
        DeathType deathType = DeathType::None;
        bool knockBack = false;
        float knockBackForce = 0.0f;
        // Off for a creature whose touch only stings and pushes.
        bool damagesPlayer = true;
        // Shown at the contact from the pool "Effects"; empty for none.
        std::string_view effect = "FX_SpikeDamage";
    };
    // Contact damage of a creature or hazard at `selfPosition` touching the player: at most once per
    // 0.5 s (`lastDamageTime`), the damage with its cause of death, the effect at the contact, and the
    // push away from it. True when it hurt.
    static bool HurtPlayer(GameManager& hub, const engine::Collision2D& collision,
                           engine::Vector3 selfPosition, const ContactDamage& damage, float& lastDamageTime);

    // Spawns an effect from the pool "Effects" at `position` and returns it there after `lifetime`.
    static void SpawnEffect(std::string_view name, engine::Vector3 position, float lifetime);

    // Eaten by another creature: it shrinks and then goes back to its pool.
    static constexpr float kShrinkTime = 1.5f;
    static void ShrinkAway(engine::Component& creature, engine::Tween& eatenAnim);

    // Back to the pool "Wildlife" when it came from there, else destroyed.
    static void Despawn(engine::SceneObject& self);
};

}  // namespace Deeplume::AI
