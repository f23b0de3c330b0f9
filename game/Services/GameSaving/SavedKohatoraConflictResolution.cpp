#include "game/Services/GameSaving/SavedKohatoraConflictResolution.h"

#include <unordered_set>

#include "game/Services/GameSaving/SavedGame.h"

namespace Deeplume::Services::GameSaving {

std::vector<SavedKohatora> SavedKohatoraConflictResolution::ResolveConflicts(SavedGame& first,
                                                                             SavedGame& second,
                                                                             const GameDatabase*, bool) {
    std::vector<SavedKohatora> result;
    result.reserve(first.Kohatoras.size() + second.Kohatoras.size());
    std::unordered_set<std::string> kept;
    for (const SavedGame* record : {&first, &second})
        for (const SavedKohatora& piece : record->Kohatoras)
            if (kept.insert(piece.UID).second) result.push_back(piece);
    return result;
}

}  // namespace Deeplume::Services::GameSaving
