/*
 * Builds a current saved game from the lists and values of the old cloud record. Names are cleaned
 * of blanks and repeats, abilities are translated from ids, and fauna and flora are joined into
 * one lifeform list. That joined list then decides which pieces are generated, so it has to be
 * complete before the piece loop runs.
 */
#include "game/Services/GameSaving/GPGSLegacySavedGameRecovery.h"

#include <algorithm>

#include "game/Services/GameSaving/LegacyAbilityLevelAssignment.h"
#include "game/Services/GameSaving/LegacySaveKeys.h"
#include "game/Services/GameSaving/LegacySavedGameRecovery.h"
#include "tovek/Debugging/LoggerTovek.h"
#include "tovek/ExtensionMethods/ListExtensions.h"

namespace Deeplume::Services::GameSaving {

using Tovek::Debugging::LoggerTovek;
using Tovek::Extensions::ListExtensions;

namespace {
std::vector<std::string> WithoutRepeats(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (!n.empty()) ListExtensions::AddWithoutDuplicates(out, n);
    return out;
}
}  // namespace

SavedGame GPGSLegacySavedGameRecovery::Recover(const LegacyGPGSSavedGame& legacy) {
    LoggerTovek::Log("GPGSLegacySavedGameRecovery: Trying to recover the following legacy saved game:\n" +
                     legacy.ToIndentedJson());
    std::vector<std::string> jellyfishes = WithoutRepeats(legacy.unlockedJellyfishes);
    std::vector<SavedAbility> abilities;
    // An id without a known name is skipped, so one unknown ability does not stop the rest from
    // being converted.
    for (const std::string& id : WithoutRepeats(legacy.unlockedAbilities)) {
        std::string_view name = LegacySaveKeys::AbilityNameForID(id);
        if (name.empty()) continue;
        abilities.emplace_back(std::string(name),
                               LegacyAbilityLevelAssignment::GetLevelForLegacyAbilityName(name), 0);
    }
    // The old record has just a yes/no flag for the third slot, so the result is 3 or 1, never 2.
    const int slots = legacy.thirdAbilitySlotUnlocked ? 3 : 1;
    std::vector<std::string> lifeforms = WithoutRepeats(legacy.discoveredFauna);
    // The old key is replaced by the new one, added without duplicates because the list may
    // already hold it.
    auto old = std::find(lifeforms.begin(), lifeforms.end(), LegacySaveKeys::OLD_RANGARANGA_KEY);
    if (old != lifeforms.end()) {
        lifeforms.erase(old);
        ListExtensions::AddWithoutDuplicates(lifeforms, std::string(LegacySaveKeys::NEW_RANGARANGA_KEY));
    }
    for (const std::string& name : WithoutRepeats(legacy.discoveredFlora))
        ListExtensions::AddWithoutDuplicates(lifeforms, name);
    LoggerTovek::Log("GPGSLegacySavedGameRecovery: creating Kohatoras");
    std::vector<SavedKohatora> pieces;
    // Only these three lifeforms yield pieces, and each only if it was discovered.
    for (const char* lifeform : {"Anahera", "Honumara", "Matakohatu"}) {
        if (std::find(lifeforms.begin(), lifeforms.end(), lifeform) == lifeforms.end()) continue;
        for (SavedKohatora& k : LegacySavedGameRecovery::GenerateSavedKohatorasForLifeform(lifeform, 1))
            pieces.push_back(std::move(k));
    }
    // A negative highscore becomes 0, for example -5. The lists are moved out here, so nothing may
    // read them afterwards.
    SavedGame record(std::max(0, legacy.survivalHighscore), std::move(jellyfishes), std::move(pieces),
                     std::move(abilities), slots, std::move(lifeforms), {});
    record.Sanitize();
    return record;
}

}  // namespace Deeplume::Services::GameSaving
