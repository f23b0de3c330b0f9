#pragma once
#include <string_view>

#include "engine/core/CallbackList.h"

// The sign-in controls' view of the game services until the sign-in manager exists: the services
// stand-in answers, and its outcome is announced through the three events the options window listens
// to. The saved-games selection screen is not offered by the stand-in; asking for it does nothing.
class GameServicesSignIn {
public:
    static engine::CallbackList<> OnPlayerLogInSuccess;
    static engine::CallbackList<> OnPlayerLogInFailed;
    static engine::CallbackList<> OnPlayerLogOut;

    static bool IsSignedIn();
    // Interactive sign-in; the answer comes on a later frame.
    static void SignIn();
    static void SignOut();
    static void ShowSavedGamesSelection(std::string_view title, int maxShown, bool allowCreate,
                                        bool allowDelete);
};
