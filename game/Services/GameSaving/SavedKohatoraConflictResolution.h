#pragma once
#include <vector>

#include "game/Services/GameSaving/SavedKohatora.h"

class GameDatabase;

namespace Deeplume::Services::GameSaving {

class SavedGame;

// Rebuilds one consistent Kohatora piece list when two saved games are merged.
class SavedKohatoraConflictResolution {
public:
    // The new piece list for `first`, checked against the database's recipes: every piece at most once
    // (the first record's copy wins), no type kept more often than all recipes together can use it,
    // every unlock backed by a full recipe of pieces (earliest unlock first), the rest left unused.
    // An unlock that cannot be backed, or that no recipe targets any more, is withdrawn from the
    // records' jellyfish and lifeform lists. Without a loaded database nothing can be checked, so
    // every piece is kept once by its UID and no unlock is touched.
    static std::vector<SavedKohatora> ResolveConflicts(SavedGame& first, SavedGame& second,
                                                       const GameDatabase* database, bool debugMode);
};

}  // namespace Deeplume::Services::GameSaving
