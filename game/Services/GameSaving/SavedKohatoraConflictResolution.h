#pragma once
#include <vector>

#include "game/Services/GameSaving/SavedKohatora.h"

class GameDatabase;

namespace Deeplume::Services::GameSaving {

class SavedGame;

// Rebuilds one consistent Kohatora piece list when two saved games are merged.
class SavedKohatoraConflictResolution {
public:
    // The new piece list for `first`. For now every piece of both records is kept once per UID (the
    // first record's copy wins, then the second's new pieces in order); checking the pieces against the
    // recipes, which may also withdraw unlocks from both records, is still to come.
    static std::vector<SavedKohatora> ResolveConflicts(SavedGame& first, SavedGame& second,
                                                       const GameDatabase* database, bool debugMode);
};

}  // namespace Deeplume::Services::GameSaving
