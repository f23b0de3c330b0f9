// Fuzzes the key-value store's document and the conversion of the old key layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/CloudKeyValueStore.h"
#include "game/Services/GameSaving/iCloudLegacyDataRecovery.h"

using namespace Deeplume::Services::GameSaving;

// Text that fails to parse ends the run early. Otherwise the same document serves twice: its keys
// go through the old-layout conversion, and each value is read as a saved game's JSON.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once, so logging is silenced on the first input only.
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto values = engine::CloudKeyValueStore::ParseDocument(text)) {
        std::vector<std::string> keys, toDelete;
        for (auto& [k, v] : *values) keys.push_back(k);
        iCloudLegacyDataRecovery::RecoverLegacyICloudSavedData(keys, true, toDelete, false);
        for (auto& [k, v] : *values) SavedGame::FromJson(v);
    }
    return 0;
}
