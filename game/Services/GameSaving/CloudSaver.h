#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameDatabase;

namespace Deeplume::Services::GameSaving {

class GameSaver;
class INativeCloudGameSaving;
class LegacyGPGSSavedGame;
class SavedGame;

// Which store keeps the cloud copy: the game services' saved-game files (as on Android) or the cloud
// key-value store (as on iOS). Stored as its number in the saved-game service's scene settings.
enum class CloudBackend : int { SavedGames = 0, KeyValueStore = 1 };

// The cloud copy of the saved game: the platform-neutral front of one backend. Every operation but
// construction does nothing, and the readers answer nothing, while the saver has no backend.
class CloudSaver {
public:
    CloudSaver(GameSaver& gameSaver, const GameDatabase* gameDatabase, bool deleteObsoleteCloudData,
               bool debugMode, CloudBackend backend);
    ~CloudSaver();
    CloudSaver(const CloudSaver&) = delete;
    CloudSaver& operator=(const CloudSaver&) = delete;

    // False until the first cloud load has finished.
    bool IsInitialized = false;

    void LoadGameFromCloud();
    void SaveGameToCloud(const SavedGame& record);
    // Test panel: writes an old-format record as the old cloud file (saved-games backend only).
    void LegacySaveGameToCloud(const LegacyGPGSSavedGame& legacyRecord);
    std::optional<std::vector<std::string>> GetAllKeysInCloud();
    std::optional<std::string> GetStringForKey(const std::string& key);
    void SetStringForKey(const std::string& key, const std::string& value);
    void PrintValueForKey(const std::string& key);
    void DeleteAllCloudData();

    bool HasBackend() const { return nativeCloudGameSaving_ != nullptr; }
    CloudBackend Backend() const { return backend_; }
    INativeCloudGameSaving* NativeCloudGameSaving() const { return nativeCloudGameSaving_.get(); }
    GameSaver& Saver() const { return *gameSaver_; }

private:
    bool Active() const { return IsInitialized && nativeCloudGameSaving_; }

    GameSaver* gameSaver_;
    bool debugMode_;
    CloudBackend backend_;
    std::unique_ptr<INativeCloudGameSaving> nativeCloudGameSaving_;
};

}  // namespace Deeplume::Services::GameSaving
