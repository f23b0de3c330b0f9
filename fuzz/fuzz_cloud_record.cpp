// Fuzzes the reader of the cloud copy's JSON form, and the merge of what it reads into a record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/Services/GameSaving/GPGSGameSavingSerialization.h"

using namespace Deeplume::Services::GameSaving;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    std::optional<SavedGame> record = GPGSGameSavingSerialization::TryDeserialize(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (record) {
        SavedGame current;
        current.Append(*record, nullptr, false);
        SavedGame::FromJson(current.ToJson());
    }
    return 0;
}
