#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Rigidbody2D;
class SceneObject;
class Transform;
}  // namespace engine
class GameManager;
namespace Deeplume::AI {
class WormBrain;
struct WormTuning;
}  // namespace Deeplume::AI

// A burrowing worm with the same ambush as the sand worm's, slower and wider-ranging, after a target set
// on its template rather than the jellyfish.
class Worm : public engine::Component {
public:
    enum class AIState : int32_t { idle = 0, watching = 1, attacking = 2, hiding = 3 };
    static const Deeplume::AI::WormTuning kTuning;

    bool debugMode = false;
    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> target;             // set on the template
    engine::Ref<engine::Rigidbody2D> targetRigidbody2D;  // looked up at each pull
    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::Rigidbody2D> baseRigidbody;
    engine::Ref<engine::Rigidbody2D> headRigidbody;
    engine::Ref<engine::Rigidbody2D> leftClawRigidbody;
    engine::Ref<engine::Rigidbody2D> rightClawRigidbody;
    float speed = 0.0f;
    engine::Vector2 forceDirection;
    engine::LayerMask preyLayers;
    engine::LayerMask obstacleLayers;
    bool preyInMouth = false;
    // The last mouth test hit the target itself: only then is it dragged.
    bool targetInMouth = false;
    bool mouthClosed = false;
    float screenshotCooldown = 0.0f;
    AIState aiState = AIState::idle;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Bite();
    void OpenMouth();
    static void Reflect(engine::TypeBuilder<Worm>& t);

private:
    friend class Deeplume::AI::WormBrain;
    engine::Routine Idle();
    engine::Routine Watch();
    engine::Routine Attack();
    engine::Routine Hide();
    engine::Routine ProximityWatch();
};
