#pragma once
#include "game/Services/GameSaving/LegacyGPGSSavedGame.h"
#include "game/Services/GameSaving/SavedGame.h"

namespace Deeplume::Services::GameSaving {

// Turns the old cloud record into a saved game. The old file is never deleted and is read again at every
// sign-in; its pieces get identifiers made from what they convert, so reading it again adds nothing.
class GPGSLegacySavedGameRecovery {
public:
    static SavedGame Recover(const LegacyGPGSSavedGame& legacy);
};

}  // namespace Deeplume::Services::GameSaving
