#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// The pooled trigger a discovery marker places in the world; the player's scanner finds it.
class DiscoveryBeacon : public engine::Component {
public:
    // The name of the lifeform it reveals.
    std::string beaconLifeform;

    static void Reflect(engine::TypeBuilder<DiscoveryBeacon>& t);
};
