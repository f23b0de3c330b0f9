#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Marks a plant that turns toward the light; holds and does nothing.
class Sunflower : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Sunflower>&) {}
};
