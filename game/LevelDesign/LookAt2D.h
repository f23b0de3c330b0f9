#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// Turns its object about z each frame so that its x axis points at the target (the player, if told).
class LookAt2D : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    bool lookAtPlayer = false;

    static void Reflect(engine::TypeBuilder<LookAt2D>& t);
    void Start() override;
    void Update() override;
};
