#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace Deeplume::Services::GameSaving {
class GameSaver;
}

// The start-up of the scene "Init": once the intro frames have played it sets the quality level, writes
// every missing preference with its default, waits for the saved-game service to have its record and
// loads the game scene in place of "Init".
class InitApp : public engine::Component {
public:
    static constexpr const char* SavedVersionKey = "SavedVersion";
    static constexpr const char* GameSceneName = "Survival_Legacy";
    // Screens taller than this, with at least kHighQualityMemoryMb of memory, get quality level 1.
    static constexpr int kHighQualityMinScreenHeight = 512;
    static constexpr int kHighQualityMemoryMb = 1024;
    static constexpr float kLoadDelay = 0.4f;
    static constexpr float kReadyPollInterval = 0.1f;

    // The application's version number (scene); stored as "SavedVersion" on the first start.
    int version = 0;
    // The stored "SavedVersion" on later starts; nothing else reads it.
    int savedVersion = 0;
    // The preference where an earlier version kept the star balance (scene); empty when there is none.
    std::string legacyStarsKey;
    // Seconds to wait for the saved-game service before going on without it (scene).
    float readyTimeout = 10.0f;

    // Called by the intro animation once its last frame is shown.
    void Init();
    void InitGame();

    static void Reflect(engine::TypeBuilder<InitApp>& t);

private:
    engine::Routine LoadGame();
    void SetQualityLevel();
    void MoveLegacyStars();

    engine::AsyncOperationPtr gameSceneLoad_;
};
