/*
 * Moves the saved game between the key-value store and the game. Loading reads the key list, turns
 * the JSON autosave and any older one-key-per-unlock entries into one record, and hands it to the
 * listeners of the loaded callback. Saving writes that record back as JSON, reads it again to
 * confirm it, and then removes the older keys that the load had noted. Two flags set during
 * loading link the halves: once either is set, SaveGameToCloud does nothing for the rest of this
 * object's life.
 */
#include "game/Services/GameSaving/iCloudGameSaving.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/GameSaving/CloudSaver.h"
#include "game/Services/GameSaving/GPGSGameSavingSerialization.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/GameSaving/iCloudLegacyDataRecovery.h"
#include "tovek/Native/iOS/iCloudKeyValueStorage.h"

namespace Deeplume::Services::GameSaving {

using engine::Log;

// Defined here rather than in the header because the unique_ptr member needs the complete storage
// type, which the header only declares.
iCloudGameSaving::iCloudGameSaving() = default;
iCloudGameSaving::~iCloudGameSaving() = default;

// Must run before any loading, saving or key access: the store and saver pointers are null until
// then and are used without a check.
void iCloudGameSaving::Initialize(CloudSaver& cloudSaver, const GameDatabase* gameDatabase,
                                  bool deleteObsoleteData, bool debug) {
    cloudSaver_ = &cloudSaver;
    gameDatabase_ = gameDatabase;
    deleteObsoleteSaveData = deleteObsoleteData;
    debugMode = debug;
    kvs_ = std::make_unique<Tovek::Native::iOS::iCloudKeyValueStorage>(debug);
    kvs_->OnICloudStoreDidChangeExternally.Add(
        [](const std::vector<Tovek::Native::iOS::CloudKeyValueRecord>&) {});
    // The store's answer goes to the saved-game service, which then asks this backend to load.
    engine::Ref<GameSaver> saver(&cloudSaver.Saver());
    kvs_->Initialize([saver](const std::string& message) {
        if (saver) saver->OnCloudInitialization(message);
    });
}

// Issues and repairs are only logged and do not reject the record; the result is empty only when
// the reader produced no record at all.
std::optional<SavedGame> iCloudGameSaving::Parse(const std::string& text) const {
    SavedGameReadResult read = SavedGame::FromJson(text);
    if (!read.record) return std::nullopt;
    for (const std::string& line : read.issues) Log::Warning("iCloudGameSaving: " + line);
    for (const std::string& line : read.repairs) Log::Warning("iCloudGameSaving: " + line);
    return std::move(read.record);
}

// Listeners are not called when the store has no keys, or when the autosave is its only key and is
// unreadable, empty or too new. With other keys present they are called in every case, if need be
// with just what those keys gave. They receive a pointer to a local record, valid only during the
// call, so whatever they keep must be copied.
void iCloudGameSaving::LoadGameFromCloud() {
    std::optional<std::vector<std::string>> keys = kvs_->GetAllKeys();
    if (!keys || keys->empty()) {
        Log::Info(
            "iCloudGameSaving: allKeysInKVS is either null or length is 0. Aborting cloud autosave loading.");
        return;
    }
    const int32_t appVersion = cloudSaver_->Saver().SaveGameVersion();
    const std::string text = kvs_->GetString(SaveKey::Autosave_V2).value_or("");
    // Parsed before the two layouts are told apart, so that unreadable text blocks saving in both.
    // Missing or empty text leaves this unset and blocks nothing.
    std::optional<SavedGame> parsed;
    if (!text.empty()) {
        parsed = Parse(text);
        // Text that is not a record may still be a player's progress: it is never written over.
        if (!parsed) writesBlocked_ = true;
    }
    // With the autosave as the only key there is nothing older to recover, so the record goes to
    // the listeners without a merge.
    if (keys->size() == 1 && keys->front() == SaveKey::Autosave_V2) {
        if (!parsed || parsed->IsEmpty(false)) {
            if (debugMode)
                Log::Info(
                    "iCloudGameSaving: Autosave data from KVS is empty or corrupted. Aborting cloud autosave "
                    "loading.");
            return;
        }
        // An equal version is accepted: with an app version of 5, a record of version 5 loads and
        // one of version 6 is refused.
        if (parsed->Version > appVersion) {
            if (debugMode)
                Log::Info(engine::Format(
                    "iCloudGameSaving: iCloud autosave version {0} more recent than current app save "
                    "version {1}.Aborting cloud autosave V2 loading.",
                    parsed->Version, appVersion));
            laterVersion_ = true;
            return;
        }
        if (debugMode)
            Log::Info("iCloudGameSaving: Loading the following autosave data (JSON) from KVS: " + text);
        onSaveGameLoaded_.Raise(&*parsed);
        return;
    }
    std::vector<std::string> toDelete;
    SavedGame loaded = iCloudLegacyDataRecovery::RecoverLegacyICloudSavedData(*keys, deleteObsoleteSaveData,
                                                                              toDelete, debugMode);
    // Only remembered here. The keys stay in the store until a save has been confirmed, so
    // quitting before that loses nothing and the next load can recover them again.
    legacyCloudSaveDataKeys = std::move(toDelete);
    if (!text.empty()) {
        if (debugMode)
            Log::Info("iCloudGameSaving: Loading SavedGame from KVS. String data from KVS : " + text + ".");
        if (!parsed || parsed->IsEmpty(false)) {
            if (debugMode)
                Log::Info(
                    "iCloudGameSaving: iCloudLoadedGameFromJSON is empty. The JSON string might be "
                    "corrupted.");
        } else if (parsed->Version > appVersion) {
            if (debugMode)
                Log::Info(
                    "iCloudGameSaving: iCloud save game version is more recent than current app save "
                    "version. "
                    "Aborting cloud autosave loading.");
            // The newer record is left out of the merge, but the recovered older data still
            // reaches the listeners below. Setting the flag keeps a later save from replacing the
            // newer record.
            laterVersion_ = true;
        } else if (loaded.IsEmpty(false)) {
            if (debugMode)
                Log::Info(
                    "iCloudGameSaving: Recovered legacy iCloud data is empty but not "
                    "iCloudLoadedGameFromJSON. "
                    "Setting iCloudLoadedGameFromJSON as iCloudLoadedGame.");
            loaded = std::move(*parsed);
        } else {
            if (debugMode)
                Log::Info(
                    "iCloudGameSaving: Appending iCloudLoadedGameFromJSON to iCloudLoadedGame (recovered "
                    "legacy "
                    "iCloud data).");
            // Both sources hold progress, so the autosave is merged into the recovered record, and
            // that one is passed on.
            loaded.Append(*parsed, gameDatabase_, debugMode);
        }
    }
    onSaveGameLoaded_.Raise(&loaded);
}

// The text is read back and compared with a fresh serialization before anything is deleted. If the
// write failed or was altered, the older keys remain, and the list is kept for the next save.
void iCloudGameSaving::SaveGameToCloud(const SavedGame& record) {
    if (WritesBlocked()) return;
    kvs_->SetString(SaveKey::Autosave_V2, GPGSGameSavingSerialization::Serialize(record));
    // Written: only now may the keys it replaces go.
    if (kvs_->GetString(SaveKey::Autosave_V2) == GPGSGameSavingSerialization::Serialize(record))
        DeleteObsoleteCloudData();
}

// Does not itself check that a record was written, so a direct caller must be sure of that first.
// The list is dropped afterwards, which makes a second call do nothing until another load fills
// it.
void iCloudGameSaving::DeleteObsoleteCloudData() {
    if (!deleteObsoleteSaveData || !legacyCloudSaveDataKeys || legacyCloudSaveDataKeys->empty()) return;
    for (const std::string& key : *legacyCloudSaveDataKeys) kvs_->DeleteKey(key);
    legacyCloudSaveDataKeys.reset();
}

std::vector<std::string> iCloudGameSaving::GetAllKeysInCloud() {
    return kvs_->GetAllKeys().value_or(std::vector<std::string>{});
}

// A missing key and a key holding empty text both come back as an empty string.
std::string iCloudGameSaving::GetStringForKey(const std::string& key) {
    return kvs_->GetString(key).value_or("");
}

void iCloudGameSaving::SetStringForKey(const std::string& key, const std::string& value) {
    kvs_->SetString(key, value);
}

void iCloudGameSaving::DeleteAllCloudData() {
    // The loop runs over a copy of the key list, so deleting keys does not disturb it.
    for (const std::string& key : GetAllKeysInCloud()) kvs_->DeleteKey(key);
}

}  // namespace Deeplume::Services::GameSaving
