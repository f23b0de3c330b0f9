/*
 * Puts the old game library's name on legacy saved games when test records are written, and leaves
 * every other record class to the base binder.
 */
#include "game/Services/GameSaving/DebuggingOutgoingBinderForVersionsBefore120.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Deeplume::Services::GameSaving {

std::pair<std::string, std::string> DebuggingOutgoingBinderForVersionsBefore120::BindToName(
    RecordClass recordClass) {
    if (recordClass == RecordClass::LegacySavedGame) return {kLegacyGameLibrary, "SavedGame"};
    return SerializationBinder::BindToName(recordClass);
}

}  // namespace Deeplume::Services::GameSaving
