#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "tovek/Singleton.h"

class GameDatabase;

namespace Deeplume::Services::GameSaving {

class CloudSaver;

// The one saved-game service. It owns the current record, loads it from the local copy (preference
// "Autosave_V2") when it starts, and writes that copy either at once or, for changes it only counts,
// from its autosave routine and whenever the application pauses, loses focus or quits. A change counts
// as saved only once the preference store has reached the disk; a failed write stays pending and is
// tried again at the next autosave tick.
//
// A stored record it cannot use (unreadable, too large, or written by a newer app) is never lost: its
// text is copied to a file beside the preferences and left in the store as it is; the game plays on from
// an empty record without local saves (LocalSavesRefused), so that going back to the app that wrote it
// finds it whole.
class GameSaver : public Tovek::Singleton<GameSaver> {
public:
    // Refresh listeners of a merged record; see engine::CallbackList for the rules of a raise.
    using CallbackList = engine::CallbackList<>;

    // Settings, set in the scene. The defaults serve when the service is created without one.
    bool debugMode = false;
    bool enableCloudSaving = false;
    bool deleteLocalLegacySaveData = false;
    bool deleteCloudLegacySaveData = false;
    // The database folder of content/ (the game database, needed by merges and legacy conversion).
    engine::AssetRef gameDatabase{"database"};
    // Where the cloud copy lives: 0 the game services' saved-game files (as on Android), 1 the cloud
    // key-value store (as on iOS, whose cloud saver is built when the service starts).
    int cloudBackend = 0;
    // Seconds between autosave ticks; values under kMinAutosaveInterval are raised to it.
    float autosaveInterval = 30.0f;

    static constexpr float kMinAutosaveInterval = 1.0f;

    static void Reflect(engine::TypeBuilder<GameSaver>& t);

    // The running app's version number.
    int32_t SaveGameVersion() const { return saveGameVersion_; }
    // True for good once the local record has been settled when the component started.
    bool Ready() const { return ready_; }
    // The current record; never absent (loaded on first use when asked for before the service started).
    SavedGame& CurrentSavedGame();
    CloudSaver* CurrentCloudSaver() const { return cloudSaver_.get(); }
    // Raised after a cloud record was merged into the current one.
    CallbackList OnSavedGameAppended;
    int UnsavedChanges() const { return unsavedChanges_; }
    // The file where the stored text of a refused (or partly readable, or corrected) local record was
    // kept; empty when there was none.
    const std::string& KeptAsidePath() const { return keptAsidePath_; }
    // True when the stored local record was refused: nothing is written to "Autosave_V2" this run.
    bool LocalSavesRefused() const { return localSavesRefused_; }

    // Record changes. Each either saves at once or counts one unsaved change; one that changes nothing
    // does neither.
    bool SaveScore(int32_t score);
    bool SaveDiscoveredLifeform(const std::string& lifeformName, bool saveNow);
    bool SaveJellyfish(const std::string& jellyfishName, bool writeSaveFileNow);
    bool SaveUsableAbilitySlots(int32_t slotCount, bool saveNow);
    void SaveAbility(const std::string& abilityName, int32_t level, int32_t symbionts, bool writeSaveFileNow);
    std::string SaveNewKohatora(const std::string& pieceType);
    std::string SaveNewKohatoraWithUsage(const std::string& pieceType, int32_t usageType,
                                         const std::string& usedBy);
    bool SaveKohatoraUsage(const std::string& uid, int32_t usageType, const std::string& usedBy);
    void SaveTutorial(const std::string& tutorialName);

    // Saves when at least one change is counted.
    void SaveChanges();
    // Saves now: the local copy, then the cloud copy. The count returns to 0 only when the local copy
    // reached the disk.
    void SaveGame();

    void InitializeCloudSaver();
    // Whether the cloud copy is in the key-value store (else in the saved-game files).
    bool UsesKeyValueStore() const { return cloudBackend == 1; }
    // Merges a record loaded from the cloud (null: nothing happens).
    void AppendToCurrentSavedGame(SavedGame* other);
    // The iOS cloud plugin's answer to its initialisation.
    void OnCloudInitialization(const std::string& message);
    void DeleteSavedGame(bool deleteLocalData, bool deleteCloudData);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    engine::Routine AutosaveRoutine();

    GameSaver();
    ~GameSaver() override;

private:
    void EnsureLoaded();
    void LoadLocalRecord();
    // True when it ran (and then wrote the local copy or counted it pending).
    bool ConvertLocalLegacyDataOnce();
    void RefuseLocalRecord(const std::string& storedText, const std::string& reason);
    // Copies the text waiting to be kept aside to its own file; true when "Autosave_V2" may be written.
    bool KeepTextAside();
    // Writes the local copy and the preference store; true once both reached the disk.
    bool WriteLocalCopy();
    void CountChange() { ++unsavedChanges_; }
    void SaveOrCount(bool saveNow);
    const GameDatabase* Database();

    int32_t saveGameVersion_ = 0;
    bool ready_ = false;
    bool loaded_ = false;
    bool localSavesRefused_ = false;
    SavedGame currentSavedGame_;
    std::unique_ptr<CloudSaver> cloudSaver_;
    int unsavedChanges_ = 0;
    // The stored text of a refused or partly read local record, until it has been copied aside, and the
    // name its file starts with.
    std::optional<std::string> textToKeepAside_;
    std::string asideStem_;
    std::string keptAsidePath_;
    bool databaseTried_ = false;
};

}  // namespace Deeplume::Services::GameSaving
