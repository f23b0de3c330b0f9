#include "game/Services/GameSaving/GameSaver.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/Data/SharedGameDatabase.h"
#include "game/Services/GameSaving/CloudSaver.h"
#include "game/Services/GameSaving/LegacySavedGameRecovery.h"
#include "tovek/Debugging/LoggerTovek.h"
#include "tovek/Utilities/AppVersionConverter.h"

namespace Deeplume::Services::GameSaving {

using engine::Log;
using engine::PlayerPrefs;
using Tovek::Debugging::LoggerTovek;

namespace {

// A file of `folder` whose name starts with `stem` and that holds exactly `text`: a copy kept by an
// earlier start of the same refused record.
std::string FindKeptCopy(const std::string& folder, const std::string& stem, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.filename().string().rfind(stem + "-", 0) != 0) continue;
        std::error_code sizeError;
        if (fs::file_size(p, sizeError) != text.size() || sizeError) continue;
        std::string content;
        if (engine::AtomicFile::Read(p.string(), content, text.size()) ==
                engine::AtomicFile::ReadResult::Ok &&
            content == text)
            return p.string();
    }
    return {};
}

}  // namespace

GameSaver::GameSaver() = default;
GameSaver::~GameSaver() = default;

void GameSaver::Reflect(engine::TypeBuilder<GameSaver>& t) {
    t.Field("debugMode", &GameSaver::debugMode)
        .Field("enableCloudSaving", &GameSaver::enableCloudSaving)
        .Field("deleteLocalLegacySaveData", &GameSaver::deleteLocalLegacySaveData)
        .Field("deleteCloudLegacySaveData", &GameSaver::deleteCloudLegacySaveData)
        .Field("gameDatabase", &GameSaver::gameDatabase)
        .Field("cloudBackend", &GameSaver::cloudBackend)
        .Field("autosaveInterval", &GameSaver::autosaveInterval);
}

void GameSaver::Awake() {
    world().DontDestroyOnLoad(&gameObject());
    if (debugMode) LoggerTovek::Log("GameSaver: Updating savegame version if necessary.");
    saveGameVersion_ = Tovek::Tools::AppVersionConverter::AppVersionAsInt();
    // The highest version ever seen on the device: an older app run later never lowers it.
    if (PlayerPrefs::GetInt(SaveKey::SaveGameVersion, 0) < saveGameVersion_) {
        PlayerPrefs::SetInt(SaveKey::SaveGameVersion, saveGameVersion_);
        PlayerPrefs::Save();
    }
}

void GameSaver::Start() {
    ready_ = false;
    if (enableCloudSaving && engine::Application::isEditor()) enableCloudSaving = false;
    EnsureLoaded();
    if (!(autosaveInterval >= kMinAutosaveInterval)) {
        Log::Warningf("GameSaver: an autosave interval of {0} s is too short; saving every {1} s.",
                      autosaveInterval, kMinAutosaveInterval);
        autosaveInterval = kMinAutosaveInterval;
    }
    StartRoutine(AutosaveRoutine(), "AutosaveRoutine");
    if (UsesKeyValueStore()) {
        if (debugMode)
            LoggerTovek::Log("GameSaver: platform is iOS, initializing CloudSaver on Start().", true);
        InitializeCloudSaver();
    }
    ready_ = true;
}

// Real time rather than game time: changes counted while a window holds the game at time scale 0 would
// otherwise wait for as long as the window stays open.
engine::Routine GameSaver::AutosaveRoutine() {
    if (debugMode)
        LoggerTovek::Log(
            engine::Format("GameSaver: autosave routine started, saving every {0} s.", autosaveInterval),
            true);
    const float interval = autosaveInterval;
    for (;;) {
        co_await engine::RealSeconds(interval);
        SaveChanges();
    }
}

void GameSaver::OnApplicationPause(bool paused) {
    if (!ready_) return;
    if (debugMode)
        LoggerTovek::Log(engine::Format(
            "GameSaver: Android app pause status changed to {0}. Saving changes if pause is true.", paused));
    if (paused) SaveChanges();
}

// Losing focus and quitting are, like a pause, the last chances the platform may give to write.
void GameSaver::OnApplicationFocus(bool focused) {
    if (ready_ && !focused) SaveChanges();
}

void GameSaver::OnApplicationQuit() {
    if (loaded_) SaveChanges();
}

void GameSaver::OnDestroy() {
    if (loaded_) SaveChanges();
}

SavedGame& GameSaver::CurrentSavedGame() {
    EnsureLoaded();
    return currentSavedGame_;
}

void GameSaver::EnsureLoaded() {
    if (!loaded_) LoadLocalRecord();
}

void GameSaver::LoadLocalRecord() {
    loaded_ = true;
    if (!PlayerPrefs::HasKey(SaveKey::Autosave_V2)) {
        LoggerTovek::Log("GameSaver: no AutosaveV2 key, trying to recover local legacy save data.");
        currentSavedGame_ = SavedGame();
        currentSavedGame_.Version = saveGameVersion_;
        if (!ConvertLocalLegacyDataOnce() && !WriteLocalCopy())
            unsavedChanges_ = std::max(unsavedChanges_, 1);
        return;
    }
    std::string text = PlayerPrefs::GetString(SaveKey::Autosave_V2);
    if (text.empty()) {
        std::string stored = PlayerPrefs::GetValueAsJson(SaveKey::Autosave_V2);
        if (stored != "\"\"") {
            RefuseLocalRecord(stored, "the stored value is not a text");
            return;
        }
    }
    LoggerTovek::Log("GameSaver: loading local saved game " + text);
    SavedGameReadResult read = SavedGame::FromJson(text);
    if (!read.record) {
        RefuseLocalRecord(text, read.error);
        return;
    }
    if (read.record->Version > saveGameVersion_) {
        RefuseLocalRecord(text, engine::Format("it was written by app version {0} and this is version {1}",
                                               read.record->Version, saveGameVersion_));
        return;
    }
    for (const std::string& issue : read.issues)
        Log::Warning("GameSaver: a value of the local saved game could not be read: " + issue);
    for (const std::string& repair : read.repairs)
        Log::Warning("GameSaver: local saved game corrected: " + repair);
    // What could not be read, or was dropped by the corrections (a second piece under one UID may
    // carry its own use), would be lost at the next write: the text is kept aside first.
    if (!read.issues.empty() || !read.repairs.empty()) {
        textToKeepAside_ = text;
        asideStem_ = "Autosave_V2.partial";
        KeepTextAside();
    }
    currentSavedGame_ = std::move(*read.record);
    if (ConvertLocalLegacyDataOnce()) return;
    if (currentSavedGame_.Version < saveGameVersion_) {
        currentSavedGame_.Version = saveGameVersion_;
        if (!WriteLocalCopy()) unsavedChanges_ = std::max(unsavedChanges_, 1);
    }
}

// A device may hold both a record and the keys of a version before 1.2.0 (an earlier build stored an
// empty record without reading them). The conversion runs until it has once been stored: it merges into
// the current record, and its keys go only after that record reached the disk. Its pieces carry
// identifiers made from what they convert, so a conversion run again after a crash adds nothing twice.
bool GameSaver::ConvertLocalLegacyDataOnce() {
    if (localSavesRefused_ || PlayerPrefs::GetBool(SaveKey::LegacySaveDataConverted, false)) return false;
    std::vector<std::string> keysToDelete;
    SavedGame legacy = LegacySavedGameRecovery::Recover(Database(), deleteLocalLegacySaveData, keysToDelete);
    if (currentSavedGame_.Version < saveGameVersion_) currentSavedGame_.Version = saveGameVersion_;
    currentSavedGame_.Append(legacy, legacy.Kohatoras.empty() ? nullptr : Database(), debugMode);
    if (!WriteLocalCopy()) {
        unsavedChanges_ = std::max(unsavedChanges_, 1);
        return true;
    }
    PlayerPrefs::SetBool(SaveKey::LegacySaveDataConverted, true);
    for (const std::string& key : keysToDelete) PlayerPrefs::DeleteKey(key);
    if (!PlayerPrefs::Save())
        Log::Warning(
            "GameSaver: the legacy conversion could not be marked as done; it runs again at the next start.");
    return true;
}

void GameSaver::RefuseLocalRecord(const std::string& storedText, const std::string& reason) {
    Log::Warning(
        "GameSaver: loaded saved game is null or its version is higher than current app version. Aborting "
        "local "
        "saved game loading.");
    Log::Warningf("GameSaver: the local saved game was refused: {0}.", reason);
    textToKeepAside_ = storedText;
    asideStem_ = "Autosave_V2.refused";
    KeepTextAside();
    // The refused record stays in the store as it is, for the app that can read it: this run plays from
    // an empty record and writes no local copy.
    localSavesRefused_ = true;
    Log::Warning(
        "GameSaver: local saves are off until the stored saved game can be read; it is left as it is.");
    currentSavedGame_ = SavedGame();
    currentSavedGame_.Version = saveGameVersion_;
}

bool GameSaver::KeepTextAside() {
    if (!textToKeepAside_) return true;
    std::string folder = PlayerPrefs::DataFolder();
    if (folder.empty()) folder = engine::Application::persistentDataPath();
    if (folder.empty()) {
        Log::Error(
            "GameSaver: there is no data folder to keep the refused local saved game in; \"Autosave_V2\" "
            "is not written.");
        return false;
    }
    std::string path = FindKeptCopy(folder, asideStem_, *textToKeepAside_);
    if (path.empty()) {
        path = engine::AtomicFile::FreeTimestampedPath(folder, asideStem_, ".json");
        std::string error;
        if (!engine::AtomicFile::Write(path, *textToKeepAside_, &error)) {
            Log::Errorf(
                "GameSaver: the local saved game could not be kept aside ({0}); \"Autosave_V2\" is not "
                "written until it is.",
                error);
            return false;
        }
    }
    keptAsidePath_ = path;
    textToKeepAside_.reset();
    Log::Warningf("GameSaver: the stored local saved game was kept in {0}.", path);
    return true;
}

bool GameSaver::WriteLocalCopy() {
    if (localSavesRefused_) {
        // Nothing to write; a copy that could not be kept aside at start is tried again.
        KeepTextAside();
        return true;
    }
    if (!KeepTextAside()) return false;
    std::string text = currentSavedGame_.ToJson();
    if (debugMode) LoggerTovek::Log("GameSaver: locally saving " + text);
    PlayerPrefs::SetString(SaveKey::Autosave_V2, text);
    if (!PlayerPrefs::Save()) {
        Log::Error(
            "GameSaver: the local saved game could not be written to disk; it is tried again at the next "
            "autosave.");
        return false;
    }
    return true;
}

void GameSaver::SaveGame() {
    EnsureLoaded();
    bool written = WriteLocalCopy();
    if (enableCloudSaving) {
        if (!cloudSaver_) {
            LoggerTovek::LogWarning(
                "GameSaver: CloudSaver is null as we try to save to the cloud (offline?). Skipping cloud "
                "save.");
        } else if (!cloudSaver_->IsInitialized) {
            LoggerTovek::LogWarning(
                "GameSaver: CloudSaver is not initialized as we try to save to the cloud. Skipping cloud "
                "save.");
        } else {
            cloudSaver_->SaveGameToCloud(currentSavedGame_);
        }
    }
    // Only a write that reached the disk clears the count; otherwise the next tick tries again.
    unsavedChanges_ = written ? 0 : std::max(unsavedChanges_, 1);
}

void GameSaver::SaveChanges() {
    if (unsavedChanges_ <= 0) return;
    if (debugMode)
        LoggerTovek::Log(engine::Format("GameSaver: Saving {0} unsaved changes.", unsavedChanges_));
    SaveGame();
}

void GameSaver::SaveOrCount(bool saveNow) {
    if (saveNow) {
        SaveGame();
    } else {
        CountChange();
    }
}

bool GameSaver::SaveScore(int32_t score) {
    if (!CurrentSavedGame().SaveHighscore(score)) return false;
    SaveGame();
    return true;
}

bool GameSaver::SaveDiscoveredLifeform(const std::string& lifeformName, bool saveNow) {
    if (!CurrentSavedGame().SaveDiscoveredLifeform(lifeformName)) return false;
    if (!saveNow) {
        CountChange();
    } else if (!WriteLocalCopy()) {
        unsavedChanges_ = std::max(unsavedChanges_, 1);
    }
    return true;
}

bool GameSaver::SaveJellyfish(const std::string& jellyfishName, bool writeSaveFileNow) {
    if (!CurrentSavedGame().SaveUnlockedJellyfish(jellyfishName)) return false;
    SaveOrCount(writeSaveFileNow);
    return true;
}

bool GameSaver::SaveUsableAbilitySlots(int32_t slotCount, bool saveNow) {
    SavedGame& record = CurrentSavedGame();
    if (slotCount < 0 || slotCount > 3) {
        Log::Errorf("GameSaver: refused to store {0} usable ability slots (0 to 3).", slotCount);
        return false;
    }
    if (record.UsableAbilitySlots == slotCount) return false;
    record.UsableAbilitySlots = slotCount;
    SaveOrCount(saveNow);
    return true;
}

void GameSaver::SaveAbility(const std::string& abilityName, int32_t level, int32_t symbionts,
                            bool writeSaveFileNow) {
    if (CurrentSavedGame().SaveAbility(abilityName, level, symbionts)) SaveOrCount(writeSaveFileNow);
}

std::string GameSaver::SaveNewKohatora(const std::string& pieceType) {
    std::string uid = CurrentSavedGame().SaveNewKohatora(pieceType);
    SaveGame();
    return uid;
}

std::string GameSaver::SaveNewKohatoraWithUsage(const std::string& pieceType, int32_t usageType,
                                                const std::string& usedBy) {
    std::string uid = CurrentSavedGame().SaveNewKohatoraWithUsage(pieceType, usageType, usedBy);
    CountChange();
    return uid;
}

bool GameSaver::SaveKohatoraUsage(const std::string& uid, int32_t usageType, const std::string& usedBy) {
    if (!CurrentSavedGame().SaveKohatoraUsage(uid, usageType, usedBy)) return false;
    CountChange();
    return true;
}

void GameSaver::SaveTutorial(const std::string& tutorialName) {
    if (CurrentSavedGame().SaveTutorial(tutorialName)) SaveGame();
}

void GameSaver::InitializeCloudSaver() {
    if (!enableCloudSaving) {
        if (debugMode)
            LoggerTovek::Log("GameSaver: cloud saving is disabled, aborting CloudSaver initialization.");
        return;
    }
    if (debugMode) LoggerTovek::Log("GameSaver: cloud saving is enabled, initializing CloudSaver.");
    // The old saver goes first: its late answers are dropped.
    cloudSaver_.reset();
    cloudSaver_ = std::make_unique<CloudSaver>(
        *this, Database(), deleteCloudLegacySaveData, debugMode,
        UsesKeyValueStore() ? CloudBackend::KeyValueStore : CloudBackend::SavedGames);
}

void GameSaver::AppendToCurrentSavedGame(SavedGame* other) {
    if (!other) return;
    SavedGame& current = CurrentSavedGame();
    // The backends refuse a newer app's record; this guards every other way a record may come in.
    if (other->Version > saveGameVersion_) {
        Log::Warningf("GameSaver: a saved game of app version {0} was not merged into this version's ({1}).",
                      other->Version, saveGameVersion_);
        return;
    }
    for (const std::string& repair : other->Sanitize())
        Log::Warning("GameSaver: saved game to merge corrected: " + repair);
    // The database serves only the piece resolution; a record without pieces does not need it loaded.
    const GameDatabase* database = other->Kohatoras.empty() ? nullptr : Database();
    if (current.Append(*other, database, debugMode) && !WriteLocalCopy())
        unsavedChanges_ = std::max(unsavedChanges_, 1);
    if (enableCloudSaving) {
        if (cloudSaver_) {
            if (!UsesKeyValueStore() && !cloudSaver_->IsInitialized) cloudSaver_->IsInitialized = true;
            cloudSaver_->SaveGameToCloud(current);
        } else {
            LoggerTovek::LogError(
                "GameSaver: CloudSaver is null as we try to save to the cloud after append.");
        }
    }
    OnSavedGameAppended.Raise();
}

void GameSaver::OnCloudInitialization(const std::string& message) {
    if (debugMode) LoggerTovek::Log("GameSaver: OnCloudInitialization returned " + message + ".");
    if (!UsesKeyValueStore()) return;
    if (message != "OK") {
        enableCloudSaving = false;
    } else if (cloudSaver_) {
        cloudSaver_->IsInitialized = true;
        cloudSaver_->LoadGameFromCloud();
    }
}

void GameSaver::DeleteSavedGame(bool deleteLocalData, bool deleteCloudData) {
    if (deleteLocalData) {
        EnsureLoaded();
        // A refused record still in the store is kept aside before the key goes.
        if (KeepTextAside()) {
            currentSavedGame_ = SavedGame();
            currentSavedGame_.Version = saveGameVersion_;
            PlayerPrefs::DeleteKey(SaveKey::Autosave_V2);
            // As on a device that never stored a record, the next start converts legacy keys left.
            PlayerPrefs::DeleteKey(SaveKey::LegacySaveDataConverted);
            // Deleting is the player's own choice: the next save writes a new record.
            localSavesRefused_ = false;
        } else {
            Log::Error("GameSaver: the local saved game was not deleted.");
        }
    }
    if (deleteCloudData && enableCloudSaving) {
        if (cloudSaver_) {
            cloudSaver_->DeleteAllCloudData();
        } else {
            LoggerTovek::LogError("GameSaver: CloudSaver is null as we try to delete cloud data.");
        }
    }
}

const GameDatabase* GameSaver::Database() {
    if (gameDatabase.empty()) return nullptr;
    // The copy the hub and the roster share.
    const GameDatabase& db = SharedGameDatabase::Get(gameDatabase.name);
    if (!db.IsLoaded() && !databaseTried_)
        Log::Errorf("GameSaver: the game database \"{0}\" could not be loaded.", gameDatabase.name);
    databaseTried_ = true;
    return db.IsLoaded() ? &db : nullptr;
}

}  // namespace Deeplume::Services::GameSaving
