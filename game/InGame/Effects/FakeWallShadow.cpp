/*
 * Turns the shadow toward the player each frame by a full look rotation, from which it then keeps
 * the y angle alone. Without a player at Awake it neither turns nor stretches.
 */
#include "game/InGame/Effects/FakeWallShadow.h"

#include "engine/core/Quaternion.h"
#include "game/InGame/GameManager.h"

namespace Deeplume::Gameplay::Visuals::Effects {

void FakeWallShadow::Reflect(engine::TypeBuilder<FakeWallShadow>& t) {
    t.Field("scaleRef", &FakeWallShadow::scaleRef);
    t.Field("_updateScale", &FakeWallShadow::_updateScale);
}

void FakeWallShadow::Awake() {
    _gameManager = GameManager::Instance();
    if (GameManager* hub = _gameManager.Get()) _target = hub->Player;
    _zeroYPos = transform().LocalEulerAngles();
    if (!scaleRef) _updateScale = false;
}

void FakeWallShadow::Update() {
    const engine::SceneObject* to = _target.Get();
    if (!to) return;
    engine::Vector3 look = to->transform.Position() - transform().Position();
    if (look.SqrMagnitude() > 0.0f) {
        transform().SetRotation(engine::Quaternion::LookRotation(look));
        float y = transform().LocalEulerAngles().y;
        // The look rotation also tilted x and z, so both return to the angles stored in Awake.
        transform().SetLocalEulerAngles({_zeroYPos.x, y, _zeroYPos.z});
    }
    if (const engine::SceneObject* ref = scaleRef.Get(); ref && _updateScale) {
        engine::Vector3 s = transform().LocalScale();
        // Follows half of the reference's change in width: a scale of 2 gives 1.5, and 0 still
        // leaves 0.5.
        s.x = ref->transform.LocalScale().x * 0.5f + 0.5f;
        transform().SetLocalScale(s);
    }
}

}  // namespace Deeplume::Gameplay::Visuals::Effects
