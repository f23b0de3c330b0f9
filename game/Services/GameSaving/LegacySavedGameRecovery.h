#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/Services/GameSaving/SavedGame.h"

class GameDatabase;

namespace Deeplume::Services::GameSaving {

// Builds a saved game from the preferences of app versions that kept progress one key per unlock.
class LegacySavedGameRecovery {
public:
    // The record the legacy preferences stand for. Nothing is deleted here: the keys the conversion
    // used up are added to `keysToDelete` (those of the delete flag only when it is set; the obsolete
    // lifeform keys always), for the caller to delete once the record is safely stored.
    static SavedGame Recover(const GameDatabase* gameDatabase, bool deleteLegacyData,
                             std::vector<std::string>& keysToDelete);

    // The pieces a stored lifeform value stands for (only the three lifeforms unlocked from pieces have
    // any): 3 used pieces for a value above 0; value + 4 unused ones for a value below 0; none for 0.
    // Their identifiers come from the lifeform, the type and the piece's place, so that converting the
    // same data twice (or from the device and from the cloud) gives the same pieces.
    static std::vector<SavedKohatora> GenerateSavedKohatorasForLifeform(std::string_view lifeformName,
                                                                        int value);
};

}  // namespace Deeplume::Services::GameSaving
