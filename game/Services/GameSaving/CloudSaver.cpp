/*
 * Chooses one cloud backend at construction and passes saved-game operations on to it. Records
 * travel both ways: SaveGameToCloud hands one down, and a loaded one comes back through the
 * backend's event straight into GameSaver. Apart from loading, the operations wait for
 * IsInitialized, which is set from outside these methods once a first load has ended. Calls made
 * before that are dropped, not queued.
 */
#include "game/Services/GameSaving/CloudSaver.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include <SDL2/SDL_clipboard.h>

#include "game/Services/GameSaving/GPGSGameSaving.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "game/Services/GameSaving/iCloudGameSaving.h"
#include "tovek/Debugging/LoggerTovek.h"

namespace Deeplume::Services::GameSaving {

using Tovek::Debugging::LoggerTovek;

CloudSaver::CloudSaver(GameSaver& gameSaver, const GameDatabase* gameDatabase, bool deleteObsoleteCloudData,
                       bool debugMode, CloudBackend backend)
    : gameSaver_(&gameSaver), debugMode_(debugMode), backend_(backend) {
    if (backend == CloudBackend::KeyValueStore) {
        nativeCloudGameSaving_ = std::make_unique<iCloudGameSaving>();
    } else {
        nativeCloudGameSaving_ = std::make_unique<GPGSGameSaving>();
    }
    // Subscribed before Initialize, because the saved-games backend starts its first load there
    // and its result would otherwise find no listener. The GameSaver must outlive this object,
    // which keeps a plain pointer to it.
    nativeCloudGameSaving_->OnSaveGameLoaded().Add(&gameSaver, &GameSaver::AppendToCurrentSavedGame);
    if (debugMode_)
        LoggerTovek::Log(engine::Format("CloudSaver: initializing nativeCloudGameSaving {0}",
                                        nativeCloudGameSaving_->Name()));
    // Comes last: the backend receives this object and may use Saver() and IsInitialized from now
    // on.
    nativeCloudGameSaving_->Initialize(*this, gameDatabase, deleteObsoleteCloudData, debugMode);
}

// Defined here because the header only forward-declares the backend, and unique_ptr needs the
// complete type to delete it.
CloudSaver::~CloudSaver() = default;

// Does not test Active(): the saved-games backend raises IsInitialized at the end of its first
// load, so a load must be let through while the flag is still false.
void CloudSaver::LoadGameFromCloud() {
    // The key-value store answers only once its plugin reported that it is ready.
    if (!nativeCloudGameSaving_ || (backend_ == CloudBackend::KeyValueStore && !IsInitialized)) return;
    if (debugMode_) LoggerTovek::Log("CloudSaver: Loading game from cloud...");
    nativeCloudGameSaving_->LoadGameFromCloud();
}

void CloudSaver::SaveGameToCloud(const SavedGame& record) {
    if (debugMode_)
        LoggerTovek::Log(engine::Format("CloudSaver: is initialized? {0}, nativeCloudGameSaving null ? {1}",
                                        IsInitialized, nativeCloudGameSaving_ == nullptr));
    if (!Active()) return;
    if (debugMode_) LoggerTovek::Log("CloudSaver: Saving game to cloud...");
    nativeCloudGameSaving_->SaveGameToCloud(record);
}

void CloudSaver::LegacySaveGameToCloud(const LegacyGPGSSavedGame& legacyRecord) {
    if (!Active()) return;
    if (debugMode_) LoggerTovek::Log("CloudSaver: Saving legacy savegame to Google Play Games.");
    // Gives null for the key-value backend, and the call then writes nothing.
    if (auto* gpgs = dynamic_cast<GPGSGameSaving*>(nativeCloudGameSaving_.get()))
        gpgs->SaveTestLegacySavedGame(legacyRecord);
}

std::optional<std::vector<std::string>> CloudSaver::GetAllKeysInCloud() {
    if (!Active()) return std::nullopt;
    if (debugMode_) LoggerTovek::Log("CloudSaver: Getting all keys in cloud...");
    // Called before the backend test on purpose: for saved games the call itself opens the
    // selection screen, so returning earlier would leave the screen closed.
    std::vector<std::string> keys = nativeCloudGameSaving_->GetAllKeysInCloud();
    // The saved-games backend opens its selection screen instead and has no keys to give.
    if (backend_ == CloudBackend::SavedGames) return std::nullopt;
    return keys;
}

// Empty means that the saver is not active; what an unknown key gives is up to the backend.
std::optional<std::string> CloudSaver::GetStringForKey(const std::string& key) {
    if (!Active()) return std::nullopt;
    if (debugMode_) LoggerTovek::Log("CloudSaver: Getting string for key " + key + "...");
    return nativeCloudGameSaving_->GetStringForKey(key);
}

void CloudSaver::SetStringForKey(const std::string& key, const std::string& value) {
    if (!Active()) return;
    if (debugMode_) LoggerTovek::Log("CloudSaver: Setting string " + value + " for key " + key + "...");
    nativeCloudGameSaving_->SetStringForKey(key, value);
}

void CloudSaver::PrintValueForKey(const std::string& key) {
    if (!Active()) return;
    // The saved-games backend reads the file asynchronously and prints it itself, so there is no
    // value to log or copy here.
    if (auto* gpgs = dynamic_cast<GPGSGameSaving*>(nativeCloudGameSaving_.get())) {
        gpgs->PrintValueForKey(key);
        return;
    }
    std::string value = nativeCloudGameSaving_->GetStringForKey(key);
    engine::Log::Info("CloudSaver:\nKey '" + key + "' returns:\n" + value);
    // Replaces whatever the clipboard held, so that the value can be pasted elsewhere.
    SDL_SetClipboardText(value.c_str());
}

void CloudSaver::DeleteAllCloudData() {
    if (!Active()) return;
    if (debugMode_) LoggerTovek::Log("CloudSaver: Deleting all keys in cloud...");
    nativeCloudGameSaving_->DeleteAllCloudData();
}

}  // namespace Deeplume::Services::GameSaving
