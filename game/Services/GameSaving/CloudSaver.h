#pragma once

class GameDatabase;

namespace Deeplume::Services::GameSaving {

class GameSaver;
class SavedGame;

// The cloud copy of the saved game. The platform backends (saved-game files of the game services on
// Android, the key-value store on iOS) are not built yet; without a backend the saver stays
// uninitialised and every operation does nothing, as on any platform that has no cloud.
class CloudSaver {
public:
    CloudSaver(GameSaver& gameSaver, const GameDatabase* gameDatabase, bool deleteObsoleteCloudData,
               bool debugMode);

    // False until the first cloud load has finished.
    bool IsInitialized = false;

    void LoadGameFromCloud();
    void SaveGameToCloud(const SavedGame& record);
    void DeleteAllCloudData();
    bool HasBackend() const { return false; }

private:
    GameSaver* gameSaver_;
    bool debugMode_;
};

}  // namespace Deeplume::Services::GameSaving
