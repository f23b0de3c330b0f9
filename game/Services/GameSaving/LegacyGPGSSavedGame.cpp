/*
 * Lists the record's members as JSON text in a fixed order.
 */
#include "game/Services/GameSaving/LegacyGPGSSavedGame.h"

#include <nlohmann/json.hpp>

namespace Deeplume::Services::GameSaving {

std::string LegacyGPGSSavedGame::ToIndentedJson() const {
    // The ordered variant keeps insertion order, where plain json would sort the keys.
    nlohmann::ordered_json j;
    j["survivalHighscore"] = survivalHighscore;
    j["unlockedJellyfishes"] = unlockedJellyfishes;
    j["unlockedAbilities"] = unlockedAbilities;
    j["thirdAbilitySlotUnlocked"] = thirdAbilitySlotUnlocked;
    j["discoveredFauna"] = discoveredFauna;
    j["discoveredFlora"] = discoveredFlora;
    j["discoveredKohatora"] = discoveredKohatora;
    // Invalid UTF-8 becomes a replacement character; the default handler would throw.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Deeplume::Services::GameSaving
