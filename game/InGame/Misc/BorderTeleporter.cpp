/*
 * Wraps the player round a box-shaped area. Enabling caches the hub's player and camera and the
 * size of the box; when the player leaves the trigger, WrapOffset turns its position into a jump
 * of one full width or height, and the camera, nearby fish and particles get the same jump, so the
 * surroundings keep their place relative to the player.
 */
#include "game/InGame/Misc/BorderTeleporter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/AI/Fish.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tools/WorldShift.h"

void BorderTeleporter::Reflect(engine::TypeBuilder<BorderTeleporter>& t) {
    t.Field("teleporterAxis", &BorderTeleporter::teleporterAxis);
    t.Field("teleportableAnimals", &BorderTeleporter::teleportableAnimals);
    t.Message("OnWorldShift", &BorderTeleporter::OnWorldShift);
}

void BorderTeleporter::OnEnable() {
    // Links and sizes are read on the first enabling only.
    if (linked_) return;
    linked_ = true;
    GManager = GameManager::Instance();
    if (GameManager* hub = GManager.Get()) {
        player = hub->Player;
        if (engine::Camera* camera = hub->mainCamera.Get()) mainCamera = &camera->gameObject();
    }
    teleporterPosition = transform().Position();
    boxCollider2D = GetComponent<engine::BoxCollider2D>();
    engine::BoxCollider2D* box = boxCollider2D.Get();
    if (!box) return;
    if (!box->isTrigger()) box->SetIsTrigger(true);
    // A chunk scales one area template to the box it covers.
    engine::Vector3 scale = transform().LossyScale();
    // The absolute value keeps the size positive when a chunk mirrors the area with a negative
    // scale.
    triggerWidth = box->size().x * std::fabs(scale.x);
    triggerHeight = box->size().y * std::fabs(scale.y);
}

engine::Vector3 BorderTeleporter::WrapOffset(engine::Vector3 p) const {
    engine::Vector3 offset;
    // With the centre at x 0 and a width of 20, a player at -10.5 gets +20 and lands at 9.5, just
    // inside the far edge. A position exactly on the edge gets no offset.
    if (teleporterAxis != TeleporterAxis::Vertical) {
        if (p.x < teleporterPosition.x - triggerWidth / 2)
            offset.x = triggerWidth;
        else if (p.x > teleporterPosition.x + triggerWidth / 2)
            offset.x = -triggerWidth;
    }
    if (teleporterAxis != TeleporterAxis::Horizontal) {
        if (p.y < teleporterPosition.y - triggerHeight / 2)
            offset.y = triggerHeight;
        else if (p.y > teleporterPosition.y + triggerHeight / 2)
            offset.y = -triggerHeight;
    }
    return offset;
}

void BorderTeleporter::OnTriggerExit2D(engine::Collider2D& other) {
    // Only the player wraps the area; creatures crossing its edge stay where they are.
    engine::SceneObject* p = player.Get();
    if (!p || !boxCollider2D || !other.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    engine::Vector3 at = p->transform.Position();
    teleportationOffset = WrapOffset(at);
    // Leaving across an edge that this axis does not wrap gives a zero offset, and nothing moves.
    if (teleportationOffset.SqrMagnitude() == 0.0f) return;
    p->transform.SetPosition(at + teleportationOffset);
    if (engine::SceneObject* cam = mainCamera.Get())
        cam->transform.SetPosition(cam->transform.Position() + teleportationOffset);

    // The search is centred on the position before the jump, where the creatures still are.
    nearbyAnimalColliders.clear();
    totalNearbyAnimals = engine::Physics2D::OverlapCircleAll(
        {at.x, at.y}, kAnimalRadius, nearbyAnimalColliders, teleportableAnimals.value);
    // A creature with several colliders in reach travels once.
    std::vector<engine::SceneObject*> moved;
    for (engine::Collider2D* c : nearbyAnimalColliders) {
        // The collider may sit on a child, so the fish is looked for upwards and its whole object
        // is moved.
        Fish* fish = c ? c->gameObject().GetComponentInParent<Fish>() : nullptr;
        if (!fish) continue;
        engine::SceneObject* animal = &fish->gameObject();
        if (std::find(moved.begin(), moved.end(), animal) != moved.end()) continue;
        moved.push_back(animal);
        animal->transform.SetPosition(animal->transform.Position() + teleportationOffset);
    }
    WorldShift::ShiftParticles(world(), teleportationOffset);
}
