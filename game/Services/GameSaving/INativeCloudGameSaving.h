#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"

class GameDatabase;

namespace Deeplume::Services::GameSaving {

class CloudSaver;
class SavedGame;

// A platform's store for the cloud copy of the saved game, behind the cloud saver. A backend loads the
// cloud copy once, right after it is initialised, converts older layouts, hands one record to
// OnSaveGameLoaded, and then writes the current record whenever the saver asks.
class INativeCloudGameSaving {
public:
    using LoadedCallbacks = engine::CallbackList<SavedGame*>;

    virtual ~INativeCloudGameSaving() = default;

    virtual void Initialize(CloudSaver& cloudSaver, const GameDatabase* gameDatabase, bool deleteObsoleteData,
                            bool debugMode) = 0;
    virtual void LoadGameFromCloud() = 0;
    // Set once the cloud holds a record this app must not replace (a newer app's, or one that could not
    // be read): no write happens for the backend's life.
    virtual bool AutosaveV2InCloudIsLaterVersion() const = 0;
    virtual LoadedCallbacks& OnSaveGameLoaded() = 0;
    virtual void SaveGameToCloud(const SavedGame& record) = 0;
    virtual std::vector<std::string> GetAllKeysInCloud() = 0;
    virtual std::string GetStringForKey(const std::string& key) = 0;
    virtual void SetStringForKey(const std::string& key, const std::string& value) = 0;
    virtual void DeleteObsoleteCloudData() = 0;
    virtual void DeleteAllCloudData() = 0;
    // The backend's class name, for the log.
    virtual const char* Name() const = 0;
};

}  // namespace Deeplume::Services::GameSaving
