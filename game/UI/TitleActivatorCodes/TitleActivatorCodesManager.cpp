#include "game/UI/TitleActivatorCodes/TitleActivatorCodesManager.h"

#include "game/Services/AchievementsLeaderboards/GameServicesSignIn.h"

namespace {
constexpr int kSavedGamesShown = 10;
}

void TitleActivatorCodesManager::Reflect(engine::TypeBuilder<TitleActivatorCodesManager>&) {}

void TitleActivatorCodesManager::OnTitleLetterTap(const std::string& letter) {
    currentInput += letter;
    while (currentInput.size() > kMaxInput) currentInput.erase(0, 1);
    CheckForValidCode();
}

bool TitleActivatorCodesManager::InputIs(std::string_view code) const {
    return currentInput.size() >= code.size() &&
           std::string_view(currentInput).substr(currentInput.size() - code.size()) == code;
}

void TitleActivatorCodesManager::CheckForValidCode() {
    if (InputIs(kPeeledCode)) {
        currentInput.clear();
        return;
    }
    if (InputIs(kSavedGamesCode)) {
        currentInput.clear();
        if (GameServicesSignIn::IsSignedIn())
            GameServicesSignIn::ShowSavedGamesSelection("View saved games", kSavedGamesShown, false, true);
    }
}
