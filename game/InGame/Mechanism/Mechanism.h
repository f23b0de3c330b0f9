#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A part of the scenery that ambient creatures react to; a slot makes a creature play its insertion.
class Mechanism : public engine::Component {
public:
    enum class Type { Area = 0, Push = 1, Slot = 2 };

    Type type = Type::Area;
    // Kept for content; nothing in the game sets it.
    bool Triggered = false;

    static void Reflect(engine::TypeBuilder<Mechanism>& t) {
        t.Field("type", &Mechanism::type);
        t.Field("Triggered", &Mechanism::Triggered);
    }
};
