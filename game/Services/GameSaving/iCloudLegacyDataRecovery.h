#pragma once
#include <string>
#include <vector>

#include "game/Services/GameSaving/LegacyICloudKeyPrefixes.h"
#include "game/Services/GameSaving/SavedGame.h"

namespace Deeplume::Services::GameSaving {

// Turns the key layout of the versions before 1.2.0 (one key per unlocked thing; the values are never
// read) into a saved game.
class iCloudLegacyDataRecovery {
public:
    // With `deleteObsolete`, the keys it used are added to `keysToDelete`.
    static SavedGame RecoverLegacyICloudSavedData(const std::vector<std::string>& keys, bool deleteObsolete,
                                                  std::vector<std::string>& keysToDelete, bool debugMode);
};

}  // namespace Deeplume::Services::GameSaving
