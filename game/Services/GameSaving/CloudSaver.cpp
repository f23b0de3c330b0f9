#include "game/Services/GameSaving/CloudSaver.h"

#include "engine/core/Log.h"

namespace Deeplume::Services::GameSaving {

CloudSaver::CloudSaver(GameSaver& gameSaver, const GameDatabase*, bool, bool debugMode)
    : gameSaver_(&gameSaver), debugMode_(debugMode) {}

void CloudSaver::LoadGameFromCloud() {}

void CloudSaver::SaveGameToCloud(const SavedGame&) {}

void CloudSaver::DeleteAllCloudData() {}

}  // namespace Deeplume::Services::GameSaving
