#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Services/GameSaving/INativeCloudGameSaving.h"

namespace Tovek::Native::iOS {
class iCloudKeyValueStorage;
}

namespace Deeplume::Services::GameSaving {

// The cloud copy in the cloud key-value store: the current record as JSON under "Autosave_V2", and the
// one-key-per-unlock layout of the versions before 1.2.0, converted once it is read and deleted (when
// told to) only after the current record has been written. A record there that this app must not
// replace (a newer app's, or text that does not read as a record) blocks every write.
class iCloudGameSaving : public INativeCloudGameSaving {
public:
    iCloudGameSaving();
    ~iCloudGameSaving() override;

    bool debugMode = false;
    bool deleteObsoleteSaveData = false;
    std::optional<std::vector<std::string>> legacyCloudSaveDataKeys;

    void Initialize(CloudSaver& cloudSaver, const GameDatabase* gameDatabase, bool deleteObsoleteData,
                    bool debugMode) override;
    void LoadGameFromCloud() override;
    bool AutosaveV2InCloudIsLaterVersion() const override { return laterVersion_; }
    LoadedCallbacks& OnSaveGameLoaded() override { return onSaveGameLoaded_; }
    void SaveGameToCloud(const SavedGame& record) override;
    std::vector<std::string> GetAllKeysInCloud() override;
    std::string GetStringForKey(const std::string& key) override;
    void SetStringForKey(const std::string& key, const std::string& value) override;
    void DeleteObsoleteCloudData() override;
    void DeleteAllCloudData() override;
    const char* Name() const override { return "iCloudGameSaving"; }

    bool WritesBlocked() const { return laterVersion_ || writesBlocked_; }

private:
    // The record a stored text holds; none when it does not read as one.
    std::optional<SavedGame> Parse(const std::string& text) const;

    CloudSaver* cloudSaver_ = nullptr;
    const GameDatabase* gameDatabase_ = nullptr;
    std::unique_ptr<Tovek::Native::iOS::iCloudKeyValueStorage> kvs_;
    LoadedCallbacks onSaveGameLoaded_;
    bool laterVersion_ = false;
    bool writesBlocked_ = false;
};

}  // namespace Deeplume::Services::GameSaving
