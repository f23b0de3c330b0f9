#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// The player jellyfish. So far only what the hub's reset calls: `Restart` puts it back in its egg. The
// body, swimming, light and death arrive with the player.
class Jelly : public engine::Component {
public:
    bool born = false;
    bool isDead = false;

    void Restart();

    static void Reflect(engine::TypeBuilder<Jelly>& t);
};
