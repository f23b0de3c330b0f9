#pragma once
#include <string>
#include <vector>

#include "game/Services/GameSaving/SavedGame.h"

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

// Turns the key layout of the versions before 1.2.0 (one key per unlocked thing; the values are never
// read) into a saved game.
class iCloudLegacyDataRecovery {
public:
    // With `deleteObsolete`, the keys it used are added to `keysToDelete`.
    static SavedGame RecoverLegacyICloudSavedData(const std::vector<std::string>& keys, bool deleteObsolete,
                                                  std::vector<std::string>& keysToDelete, bool debugMode);
};

}  // namespace Deeplume::Services::GameSaving
