#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

class GameManager;

namespace Deeplume::Gameplay::Visuals::Effects {

// A shadow cast on a wall: each frame it turns about its own y axis to face the player's glow, keeping
// its other angles, and stretches with `scaleRef` when it has one.
class FakeWallShadow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _target;
    engine::Vector3 _zeroYPos;
    engine::Ref<engine::SceneObject> scaleRef;
    bool _updateScale = true;
    engine::Ref<GameManager> _gameManager;

    static void Reflect(engine::TypeBuilder<FakeWallShadow>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace Deeplume::Gameplay::Visuals::Effects
