#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Switches its object off where the game runs as the Android program does; the desktop build plays as
// that one, and the other two flags are kept for content that sets them.
class PlatformDisable : public engine::Component {
public:
    bool iOS = false;
    bool android = false;
    bool amazon = false;

    static void Reflect(engine::TypeBuilder<PlatformDisable>& t);
    void Awake() override;
};
