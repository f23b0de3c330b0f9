#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Removes its object as soon as it is made: an authoring aid that never reaches the running game.
class DestroyOnAwake : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<DestroyOnAwake>&) {}
    void Awake() override;
};
