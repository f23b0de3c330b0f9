/*
 * Gives code one shared spelling of the player tag, fixed at compile time.
 */
#pragma once

namespace Deeplume::Constants {

class TagStrings {
public:
    static constexpr const char* Player = "Player";
};

}  // namespace Deeplume::Constants
