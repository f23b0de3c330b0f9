#pragma once
#include "game/InGame/Events/GenericTrigger.h"

// The same trigger under the other name the chunk scenes know it by.
class TriggerEvent : public GenericTrigger {
public:
    static void Reflect(engine::TypeBuilder<TriggerEvent>& t) { t.Base<GenericTrigger>(); }
};
