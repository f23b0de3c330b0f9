#pragma once
#include <cstdint>
#include <string>

namespace Deeplume::Services::GameSaving {

// An unlock claimed by the pieces of a record being merged, waiting to be backed by a full recipe.
struct SavedKohatoraUnlockToSolve {
    // A KohatoraUnlockType value, as stored in the claiming piece.
    int32_t Type = 0;
    std::string Unlockable;
    // UTC file time; the earliest use among the claiming pieces.
    int64_t UnlockDate = 0;
};

}  // namespace Deeplume::Services::GameSaving
