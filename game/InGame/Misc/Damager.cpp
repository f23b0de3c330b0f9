/*
 * Turns a collision with the player's tag into a damage request built from this object's own
 * settings, and hands it to CreatureEncounters::HurtPlayer. The hub is looked up once in Awake; if
 * there was none then, touches are ignored.
 */
#include "game/InGame/Misc/Damager.h"

#include "engine/physics/Collision2D.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/AI/CreatureEncounters.h"
#include "game/InGame/GameManager.h"

using Deeplume::AI::CreatureEncounters;

void Damager::Reflect(engine::TypeBuilder<Damager>& t) {
    t.Field("damage", &Damager::damage)
        .Field("deathType", &Damager::deathType)
        .Field("knockBack", &Damager::knockBack)
        .Field("knockBackForce", &Damager::knockBackForce)
        .Field("spawnEffect", &Damager::spawnEffect)
        .Field("effectName", &Damager::effectName);
}

void Damager::Awake() {
    GManager = GameManager::Instance();
    if (GameManager* hub = GManager.Get()) {
        player = hub->Player;
        playerScript = hub->PlayerScript;
    }
}

void Damager::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    GameManager* hub = GManager.Get();
    if (!hub) return;
    CreatureEncounters::ContactDamage hurt{damage, deathType, knockBack, knockBackForce};
    // An empty view stands for no effect. Otherwise the view points into effectName, which stays
    // alive through the call.
    hurt.effect = spawnEffect ? std::string_view(effectName) : std::string_view();
    // The time of the last hit is this hazard's own, so two hazards do not share one pause.
    CreatureEncounters::HurtPlayer(*hub, collision, transform().Position(), hurt, lastColTime);
}
