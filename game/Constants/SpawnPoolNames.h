#pragma once

namespace Deeplume::Constants {

// Names of the object pools that chunks and effects take their objects from.
class SpawnPoolNames {
public:
    static constexpr const char* Effects = "Effects";  // short-lived effects that remove themselves
    static constexpr const char* FixedElements = "FixedElements";  // chunks' fixed elements and doors
    static constexpr const char* LooseElements = "LooseElements";  // stars, boulders, bubbles, pickups
    static constexpr const char* Wildlife = "Wildlife";            // creatures, plants, decorations
    static constexpr const char* System = "System";                // return connectors and fog walls
};

}  // namespace Deeplume::Constants
