#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// A hiding place: a glow shows while the player is inside it. Its body balances on `centerOfMass`.
class Cachette : public engine::Component {
public:
    engine::Ref<engine::SceneObject> centerOfMass;
    engine::Ref<engine::SceneObject> fakeGlow;

    static void Reflect(engine::TypeBuilder<Cachette>& t);
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void ShowGlow(bool shown);
};
