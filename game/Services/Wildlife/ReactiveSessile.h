#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Deeplume {

// Marks a sessile lifeform that reacts to what touches it; holds and does nothing.
class ReactiveSessile : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<ReactiveSessile>&) {}
};

}  // namespace Deeplume
