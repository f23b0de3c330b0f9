#pragma once

namespace Deeplume::Services::GameSaving {

// The one-character prefixes of the cloud key-value store's keys before 1.2.0.
class LegacyICloudKeyPrefixes {
public:
    static constexpr char Jellyfishes = '0';
    static constexpr char Abilities = '1';
    static constexpr char Misc = '2';
    static constexpr char Fauna = '5';
    static constexpr char Flora = '6';
    static constexpr char Kohatoras = '9';
};

}  // namespace Deeplume::Services::GameSaving
