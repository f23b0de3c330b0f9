#include "game/InGame/Exploration/DiscoveryBeacon.h"

void DiscoveryBeacon::Reflect(engine::TypeBuilder<DiscoveryBeacon>& t) {
    t.Field("beaconLifeform", &DiscoveryBeacon::beaconLifeform);
}
