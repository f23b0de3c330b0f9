#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/Services/GameSaving/SavedKohatoraUnlockToSolve.h"

struct KohatoraRecipe;

namespace Deeplume::Services::GameSaving {

// The working data of one merge of two records' Kohatora pieces.
struct SavedKohatoraResolverData {
    // How many pieces of each type all current recipes together can use.
    std::unordered_map<std::string, int32_t> maxOfTypeInCurrentAppVersion;
    std::unordered_set<std::string> unlockablesInCurrentAppVersion;
    std::unordered_map<std::string, const KohatoraRecipe*> KohatoraRecipeByUnlockable;

    // Kept pieces not yet given to an unlock, in the order they were kept.
    std::vector<std::string> UnusedPieces;
    std::unordered_map<std::string, std::string> TypeByPiece;
    std::unordered_map<std::string, std::vector<std::string>> UnusedPiecesByType;

    std::vector<SavedKohatoraUnlockToSolve> UnlocksToSolve;
    // Positions in UnlocksToSolve.
    std::unordered_map<std::string, size_t> UnlocksToSolveByUnlockable;
};

}  // namespace Deeplume::Services::GameSaving
