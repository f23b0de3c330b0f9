#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/Services/GameSaving/LegacyGPGSSavedGame.h"
#include "game/Services/GameSaving/SavedGame.h"

namespace Deeplume::Services::GameSaving {

class SerializationBinder;

// The binary cloud records: the old "Autosave" file of the versions before 1.2.0 and the "Autosave_V2"
// of 1.2.0 when it is not JSON. Only the classes of the binders' fixed list are built; a stream naming
// any other class, damaged, looping or cut short yields nothing, with the reason in `error`.
class GPGSGameSavingBinaryFormatter {
public:
    static std::optional<LegacyGPGSSavedGame> ReadLegacySavedGame(std::string_view bytes, std::string* error);
    // The record is checked as a local one is.
    static std::optional<SavedGame> ReadSavedGameVersion120(std::string_view bytes, std::string* error);

    // The old record as the versions before 1.2.0 wrote it (for the test panel and tests).
    static std::string WriteLegacySavedGame(const LegacyGPGSSavedGame& legacy);
    // A record as the 1.2.0 app wrote it (for tests).
    static std::string WriteSavedGameVersion120(const SavedGame& record);
};

}  // namespace Deeplume::Services::GameSaving
