/*
 * Shifts the player, the camera and two particle trails by one shared offset, the way from this
 * trigger to a drop point. Awake gathers these references and counts the drop points, so the
 * trigger has no effect if the hub had no player at that time.
 */
#include "game/InGame/Misc/Teleporter.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"

void Teleporter::Reflect(engine::TypeBuilder<Teleporter>& t) {
    t.Field("dropPoints", &Teleporter::dropPoints);
}

void Teleporter::Awake() {
    gameManager = GameManager::Instance();
    GameManager* hub = gameManager.Get();
    if (hub) {
        gameManagerGO = &hub->gameObject();
        player = hub->Player;
        playerScript = hub->PlayerScript;
        if (engine::Camera* camera = hub->mainCamera.Get()) mainCam = &camera->gameObject();
    }
    if (Jelly* jelly = playerScript.Get()) {
        pSwimParticles = jelly->PushParticles;
        pBubbleParticles = jelly->bubbles;
    }
    // The random index is drawn from this stored count, so dropPoints must not shrink after Awake.
    totalDPs = static_cast<int>(dropPoints.size());
    randomize = totalDPs >= 2;
}

void Teleporter::OnTriggerEnter2D(engine::Collider2D& other) {
    // The player is found by its tag and through the hub, whatever the depth of its collider.
    engine::SceneObject* p = player.Get();
    if (!p || totalDPs == 0 || !other.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    const engine::SceneObject* drop = dropPoints[randomize ? engine::Random::Range(0, totalDPs) : 0].Get();
    if (!drop) return;
    engine::Vector3 offset = drop->transform.Position() - transform().Position();
    // Adding the offset keeps the player's place relative to the trigger: one that enters 1 unit
    // to its left arrives 1 unit to the left of the drop point.
    p->transform.SetPosition(p->transform.Position() + offset);
    if (engine::SceneObject* cam = mainCam.Get()) {
        engine::Vector3 c = cam->transform.Position();
        // The camera keeps its own z, so a drop point at another depth does not change its
        // distance from the scene.
        cam->transform.SetPosition({c.x + offset.x, c.y + offset.y, c.z});
    }
    for (const auto& trail : {pSwimParticles, pBubbleParticles})
        if (engine::ParticleSystem* ps = trail.Get()) ps->ShiftParticles(offset);
}
