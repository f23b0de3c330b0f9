#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "tovek/Singleton.h"

class GameManager;

// The play manager: one for the whole run of the application, kept across scene loads. It fixes the
// frame rate, counts finished games, posts end-of-run scores to the leaderboard without the score
// guard, and carries the values that several parts share.
class Ombrel : public Tovek::Singleton<Ombrel> {
public:
    static constexpr const char* GamesPlayedKey = "GP";
    static constexpr const char* GameSceneName = "Survival_Legacy";
    static constexpr int TargetFrameRate = 60;

    // Diagnostics switch, set in the scene; the hub copies it when it is created.
    bool debugMode = false;
    // Finished games, stored under "GP".
    int gamesPlayed = 0;
    // The star balance noted by the buying buttons just before they spend; star labels count from it.
    float LastBalance = 0.0f;
    std::string LEADERBOARD_ID = AchievementsIds::Leaderboard();
    // The hub of the game scene, found when that scene loads.
    engine::Ref<GameManager> _gameManager;

    // Posts `score` to the leaderboard while a player is signed in.
    void SubmitScore(int score);
    // Counts a finished game: "GP" + 1 and one `newborn` step.
    void AddGamePlayed();
    // 20 stars; a reward hook that nothing calls.
    void RewardPlayer();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    static void Reflect(engine::TypeBuilder<Ombrel>& t);

private:
    void OnSceneLoaded(const engine::Scene& scene, bool single);

    int sceneListener_ = 0;
    bool quitting_ = false;
};
