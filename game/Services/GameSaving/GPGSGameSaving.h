#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Services/GameSaving/INativeCloudGameSaving.h"
#include "game/Services/GameSaving/LegacyGPGSSavedGame.h"
#include "game/Services/GameSaving/SavedGame.h"

namespace engine {
struct SavedGameMetadata;
enum class GameServicesStatus;
}  // namespace engine

namespace Deeplume::Services::GameSaving {

enum class GPGSGameSavingState : int {
    IsLoadingLegacyAutosave = 0,
    IsLoadingAutosaveV2 = 1,
    IsSaving = 2,
    IsIdle = 3
};
const char* GPGSGameSavingStateName(GPGSGameSavingState state);

// The cloud copy as saved-game files of the game services: "Autosave_V2" holds the current record, the
// old "Autosave" the record of versions before 1.2.0 (read and converted, never written in play). The
// backend loads both once, one file operation at a time, and then writes "Autosave_V2" on each save.
//
// It never replaces a cloud record it could not take in: a newer app's record, one that could not be
// read, or any record whose load failed or did not finish blocks every write for the backend's life (a
// later sign-in builds a new backend, which looks again). Answers that arrive for a player who signed
// out or was replaced meanwhile are dropped.
class GPGSGameSaving : public INativeCloudGameSaving {
public:
    GPGSGameSaving();
    ~GPGSGameSaving() override;

    bool debugMode = false;
    bool deleteObsoleteSavedGames = false;  // kept; no cloud data is ever deleted here
    std::vector<SavedGame> loadedSavedGames;
    GPGSGameSavingState state = GPGSGameSavingState::IsLoadingLegacyAutosave;
    bool printOnly = false;

    void Initialize(CloudSaver& cloudSaver, const GameDatabase* gameDatabase, bool deleteObsoleteData,
                    bool debugMode) override;
    void LoadGameFromCloud() override;
    bool AutosaveV2InCloudIsLaterVersion() const override { return laterVersion_; }
    LoadedCallbacks& OnSaveGameLoaded() override { return onSaveGameLoaded_; }
    void SaveGameToCloud(const SavedGame& record) override;
    std::vector<std::string> GetAllKeysInCloud() override;
    std::string GetStringForKey(const std::string&) override { return {}; }
    void SetStringForKey(const std::string&, const std::string&) override {}
    void DeleteObsoleteCloudData() override {}
    void DeleteAllCloudData() override {}
    const char* Name() const override { return "GPGSGameSaving"; }

    void SaveTestLegacySavedGame(const LegacyGPGSSavedGame& legacyRecord);
    void PrintValueForKey(const std::string& key);
    // True once this backend must not write the cloud copy (see the class comment).
    bool WritesBlocked() const { return laterVersion_ || writesBlocked_; }

private:
    using Status = engine::GameServicesStatus;
    void OpenGPGSSavegame(const std::string& fileName);
    void OnOpened(Status status, const engine::SavedGameMetadata& file);
    void OnRead(Status status, const engine::SavedGameMetadata& file, const std::string& bytes);
    void OnCommitted(Status status, const std::string& fileName);
    void ReadForPrint(const std::string& bytes);
    void ProcessLoadedGame(std::optional<SavedGame> record);
    // The "Autosave_V2" record the bytes hold (JSON, or the 1.2.0 binary form); none when unreadable.
    std::optional<SavedGame> ReadAutosaveV2(const std::string& bytes);
    // A record read from the cloud that this app may take in; none, with the write block set, when not.
    std::optional<SavedGame> Acceptable(std::optional<SavedGame> record, const char* what);
    void CommitSave(const engine::SavedGameMetadata& file);
    // False (and the answer dropped) when the player the backend works for is no longer signed in.
    bool StillForThisPlayer(const char* what);
    void Idle();

    CloudSaver* cloudSaver_ = nullptr;
    const GameDatabase* gameDatabase_ = nullptr;
    LoadedCallbacks onSaveGameLoaded_;
    bool laterVersion_ = false;
    bool writesBlocked_ = false;
    int finishedLoading_ = 0;
    std::optional<SavedGame> gameToSave_;
    std::optional<LegacyGPGSSavedGame> legacyGameToSave_;
    std::string playerId_;
    // Answers hold a weak reference: a backend replaced by a later sign-in ignores its late answers.
    std::shared_ptr<GPGSGameSaving*> self_;
};

}  // namespace Deeplume::Services::GameSaving
