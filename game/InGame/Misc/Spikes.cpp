/*
 * Hurts the player on contact through CreatureEncounters::HurtPlayer and, when that reports a hit,
 * applies its own push through Jelly::KnockBack.
 */
#include "game/InGame/Misc/Spikes.h"

#include "engine/physics/Collision2D.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/AI/CreatureEncounters.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"

using Deeplume::AI::CreatureEncounters;

void Spikes::Reflect(engine::TypeBuilder<Spikes>& t) {
    t.Field("damage", &Spikes::damage)
        .Field("knockBack", &Spikes::knockBack)
        .Field("knockBackForce", &Spikes::knockBackForce);
}

void Spikes::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    GameManager* hub = GameManager::Instance();
    if (!hub) return;
    // The player is the hub's, whichever of its colliders touched: a child collider carries no Jelly.
    if (!playerScript) playerScript = hub->PlayerScript;
    // Knock-back is left off in the request because this method makes the push itself further
    // down.
    CreatureEncounters::ContactDamage hurt{damage, DeathType::Spike, false, 0.0f};
    // A touch that HurtPlayer turns down ends here, so it gives no push either.
    if (!CreatureEncounters::HurtPlayer(*hub, collision, transform().Position(), hurt, lastColTime)) return;
    Jelly* jelly = playerScript.Get();
    if (knockBack && jelly) {
        // The offset is not normalized, so the push grows with distance: a player 2 units to the
        // right with a force of 3 gets 6 to the right.
        engine::Vector3 push = (jelly->transform().Position() - transform().Position()) * knockBackForce;
        jelly->KnockBack({push.x, push.y});
    }
}
