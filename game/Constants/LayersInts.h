#pragma once
#include <cstdint>

namespace Deeplume {

class LayersInts {
public:
    // Layer mask of the objects that block creatures (layer 17).
    static constexpr int32_t LifeformsLayer = 1 << 17;
};

}  // namespace Deeplume
