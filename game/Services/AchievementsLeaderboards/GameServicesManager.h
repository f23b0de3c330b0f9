#pragma once
#include <memory>
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;
class LeaderboardGuardian;
namespace Deeplume::Services::GameSaving {
class GameSaver;
}

// The game scene's link to the game services: signs the player in silently when the scene starts and on
// request (LogIn, for the sign-in controls), announces the outcome, builds the cloud saver after each
// successful sign-in, and posts every run's score through the score guard.
class GameServicesManager : public engine::Component {
public:
    enum class SignInState { SignedOut, SigningIn, SignedIn };
    using Event = engine::CallbackList<>;

    engine::Ref<GameManager> gameManager;
    bool debugMode = false;
    std::string LEADERBOARD_ID;
    Event OnPlayerLogInSuccess;
    Event OnPlayerLogInFailed;
    Event OnPlayerLogOut;  // never raised: the game has no sign-out

    static void Reflect(engine::TypeBuilder<GameServicesManager>& t);

    bool IsPlayerLoggedIn() const;
    SignInState State() const;
    // The interactive sign-in; does nothing while a sign-in is under way.
    void LogIn();
    void LogOut() {}
    // The signed-in player's identifier, "0" when none.
    std::string GetPlayerId() const;
    void ShowLeaderboard();
    void ShowAchievements();
    // Posts a score, through the score guard when `verify` is set.
    void ReportScore(int score, bool verify);

    Deeplume::Services::GameSaving::GameSaver* Saver() const { return _gameSaver; }
    LeaderboardGuardian* Guardian() const { return _leaderboardGuardian.get(); }

    GameServicesManager();
    ~GameServicesManager() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SignInResult(int status);
    void OnGameOver();

    Deeplume::Services::GameSaving::GameSaver* _gameSaver = nullptr;
    std::unique_ptr<LeaderboardGuardian> _leaderboardGuardian;
    bool signingIn_ = false;
    uint64_t gameOverListener_ = 0;
};
