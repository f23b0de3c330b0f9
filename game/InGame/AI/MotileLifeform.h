#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Marks a drifting ambient creature; holds and does nothing. A mechanism's slot switches it off while the
// creature plays its insertion.
class MotileLifeform : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<MotileLifeform>&) {}
};
