#pragma once
#include "game/Services/GameSaving/SavedGame.h"

class GameDatabase;

namespace Deeplume::Services::GameSaving {

// Builds a saved game from the preferences of app versions that kept progress one key per unlock.
class LegacySavedGameRecovery {
public:
    // The record the legacy preferences stand for. Reading the legacy keys is not built yet: for now the
    // result is what a device without legacy keys gives, highscore 0, one slot and empty lists.
    static SavedGame Recover(const GameDatabase* gameDatabase, bool deleteLegacyData);
};

}  // namespace Deeplume::Services::GameSaving
