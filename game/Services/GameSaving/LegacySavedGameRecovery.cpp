#include "game/Services/GameSaving/LegacySavedGameRecovery.h"

namespace Deeplume::Services::GameSaving {

SavedGame LegacySavedGameRecovery::Recover(const GameDatabase*, bool) {
    return SavedGame(0, {}, {}, {}, 1, {}, {});
}

}  // namespace Deeplume::Services::GameSaving
