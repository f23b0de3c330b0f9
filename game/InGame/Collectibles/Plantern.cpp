/*
 * Bursts a bulb once per enabling, either on a hard enough hit by the player or through the BlowUp
 * message registered in Reflect. The burst rewards the player, swaps the bulb for the core and
 * spawns two effects; OnEnable swaps them back.
 */
#include "game/InGame/Collectibles/Plantern.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision2D.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/Collectibles/Pickups.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Tutorial/TutorialManager.h"

void Plantern::Reflect(engine::TypeBuilder<Plantern>& t) {
    t.Field("bulb", &Plantern::bulb)
        .Field("core", &Plantern::core)
        .Field("activationForce", &Plantern::activationForce)
        .Field("hint", &Plantern::hint)
        .Message("BlowUp", &Plantern::BlowUp);
}

void Plantern::Awake() {
    gameManager = GameManager::Instance();
}

void Plantern::OnEnable() {
    used = false;
    if (engine::SceneObject* b = bulb.Get()) b->SetActive(true);
    if (engine::SceneObject* c = core.Get()) c->SetActive(false);
}

void Plantern::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (used || !collision.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    // The bulb holds still, so the pair's relative velocity is the player's as it struck, before the
    // contact slowed it.
    engine::Vector2 v = collision.relativeVelocity();
    // The strength is the sum of both axis speeds, not the vector's length: (1.5, -1.0) gives 2.5
    // and passes the default force of 2, though its length is about 1.8.
    if (std::abs(v.x) + std::abs(v.y) > activationForce) BlowUp();
    GameManager* hub = gameManager.Get();
    ExplorationManager* exploration = hub ? hub->explorationManager.Get() : nullptr;
    // Reached after weak hits too, so a bump that leaves the bulb whole still discovers the
    // lifeform.
    if (exploration && !exploration->IsLifeformDiscovered(kLifeform))
        exploration->DiscoverLifeformByName(kLifeform);
}

void Plantern::BlowUp() {
    // Checked here as well as in the collision handler, because the message can arrive without a
    // collision.
    if (used) return;
    used = true;
    GameManager* hub = gameManager.Get();
    bool introTutorial = hub && hub->tutorialManager && hub->tutorialManager->MustPlayIntroTutorial;
    // Bursts during the intro tutorial do not count towards the achievement; with no manager or
    // tutorial manager the burst does count.
    if (!introTutorial) AchievementManager::IncrementAchievementById(AchievementsIds::botanist(), 1);
    if (hub) {
        if (Jelly* player = hub->PlayerScript.Get()) player->AddEnergy(kEnergy);
        hub->IncreaseScore();
    }
    engine::SceneObject* b = bulb.Get();
    // Both effects appear at the bulb, or at this object's own transform when no bulb is set.
    engine::Transform& at = b ? b->transform : transform();
    if (b) b->SetActive(false);
    if (engine::SceneObject* c = core.Get()) c->SetActive(true);
    Pickups::SpawnEffect(world(), "PlanternBurst", at.Position(), at.Rotation(), kBurstSeconds);
    // Returned in time: otherwise the pieces of every burst of a run would stay out of their pool.
    Pickups::SpawnEffect(world(), "BrokenBulb", at.Position(), at.Rotation(), kBrokenBulbSeconds);
    if (engine::SceneObject* h = hint.Get()) h->SetActive(false);
}
