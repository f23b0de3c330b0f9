/*
 * Passes sign-in requests straight to the game services and turns the outcomes into shared static
 * events, keeping no other state. Signing in raises its event from the service's callback, while
 * signing out raises its own before SignOut returns.
 */
#include "game/Services/AchievementsLeaderboards/GameServicesSignIn.h"

#include "engine/services/GameServices.h"

engine::CallbackList<> GameServicesSignIn::OnPlayerLogInSuccess;
engine::CallbackList<> GameServicesSignIn::OnPlayerLogInFailed;
engine::CallbackList<> GameServicesSignIn::OnPlayerLogOut;

bool GameServicesSignIn::IsSignedIn() {
    return engine::GameServices::IsSignedIn();
}

void GameServicesSignIn::SignIn() {
    engine::GameServices::SignInInteractively([](engine::GameServicesStatus status) {
        if (status == engine::GameServicesStatus::Success)
            OnPlayerLogInSuccess.Raise();
        else
            OnPlayerLogInFailed.Raise();
    });
}

void GameServicesSignIn::SignOut() {
    engine::GameServices::SignOut();
    OnPlayerLogOut.Raise();
}

void GameServicesSignIn::ShowSavedGamesSelection(std::string_view, int, bool, bool) {}
