#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"

class GameManager;
namespace engine {
class BoxCollider2D;
class Collider2D;
}  // namespace engine

// An area that wraps around: leaving its box on one side brings the player in on the other, with the
// camera, the creatures near the player (on `teleportableAnimals`) and the world's particles, all moved
// by the box's width or height so that nothing shifts against anything else.
class BorderTeleporter : public engine::Component {
public:
    enum class TeleporterAxis { Horizontal = 0, Vertical = 1, Both = 2 };
    static constexpr float kAnimalRadius = 15.0f;

    TeleporterAxis teleporterAxis = TeleporterAxis::Horizontal;
    engine::Vector3 teleporterPosition;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    float triggerWidth = 0.0f;
    float triggerHeight = 0.0f;
    engine::Vector3 teleportationOffset;
    engine::LayerMask teleportableAnimals;
    std::vector<engine::Collider2D*> nearbyAnimalColliders;
    int totalNearbyAnimals = 0;
    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> mainCamera;

    static void Reflect(engine::TypeBuilder<BorderTeleporter>& t);
    void OnEnable() override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    // The world moved: the box's kept place moves with it.
    void OnWorldShift(engine::Vector3 offset) { teleporterPosition += offset; }
    // The shift that wrapping a player at `p` calls for (zero inside the box).
    engine::Vector3 WrapOffset(engine::Vector3 p) const;

private:
    bool linked_ = false;
};
