/*
 * Gathers tapped letters in a short rolling buffer and compares its end with two codes after each
 * tap. The first code just clears the buffer; the second also opens the saved games screen if the
 * player is signed in.
 */
#include "game/UI/TitleActivatorCodes/TitleActivatorCodesManager.h"

#include "engine/services/GameServices.h"

namespace {
constexpr int kSavedGamesShown = 10;
}

void TitleActivatorCodesManager::Reflect(engine::TypeBuilder<TitleActivatorCodesManager>&) {}

void TitleActivatorCodesManager::OnTitleLetterTap(const std::string& letter) {
    currentInput += letter;
    while (currentInput.size() > kMaxInput) currentInput.erase(0, 1);
    CheckForValidCode();
}

// Looks at the end alone, so "xxpeeled" matches "peeled". The size test comes first because the
// unsigned subtraction would wrap on a shorter input.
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
        // Cleared even when nobody is signed in, so the code must then be typed again in full.
        currentInput.clear();
        // The selection is only shown; what the player picks there is not used.
        if (engine::GameServices::IsSignedIn())
            engine::GameServices::ShowSavedGamesUI("View saved games", kSavedGamesShown, false, true,
                                                   nullptr);
    }
}
