/*
 * Rebuilds a saved game from key names alone. Each key is tested in a fixed order, as a slot
 * marker, a lifeform, a jellyfish and then an ability, and the first match decides what it adds.
 * Once all keys are read, pieces are generated for certain lifeforms and everything is packed into
 * one record. Matched keys are also reported for deletion when the caller asks for it.
 */
#include "game/Services/GameSaving/iCloudLegacyDataRecovery.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/GameSaving/LegacyAbilityLevelAssignment.h"
#include "game/Services/GameSaving/LegacySaveKeys.h"
#include "game/Services/GameSaving/LegacySavedGameRecovery.h"
#include "tovek/ExtensionMethods/ListExtensions.h"

namespace Deeplume::Services::GameSaving {

using Tovek::Extensions::ListExtensions;

namespace {
bool IsLifeform(std::string_view name) {
    return LegacySaveKeys::IsFauna(name) || LegacySaveKeys::IsFlora(name);
}
std::string Joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}
}  // namespace

// Keys are appended to keysToDelete without clearing it first. With no usable key the result has
// one slot and empty lists.
SavedGame iCloudLegacyDataRecovery::RecoverLegacyICloudSavedData(const std::vector<std::string>& keys,
                                                                 bool deleteObsolete,
                                                                 std::vector<std::string>& keysToDelete,
                                                                 bool debugMode) {
    if (debugMode)
        engine::Log::Info(
            "iCloudLegacyDataRecovery: Loading legacy save data from iCloud KVS. All keys in KVS [" +
            Joined(keys) + "]");
    int slots = 1;
    std::vector<std::string> jellyfishes, lifeforms;
    std::vector<SavedAbility> abilities;
    // Called only after a match, so a key that was not understood is never put up for deletion.
    auto used = [&](const std::string& key, const char* what) {
        if (deleteObsolete) keysToDelete.push_back(key);
        if (debugMode)
            engine::Log::Info(engine::Format(
                "iCloudLegacyDataRecovery: iCloud legacy {0} {1} (obsolete key to delete? {2}).", what, key,
                deleteObsolete));
    };
    for (const std::string& key : keys) {
        // The length check keeps the cuts below in range. A two-character key leaves one character
        // after trimming, and substr(1) of that is validly empty; a one-character key would leave
        // none, and the same call would throw.
        if (key.size() < 2 || key == SaveKey::Autosave_V2) continue;
        const std::string_view rest = std::string_view(key).substr(1);
        // The slot count is set, not added to, so having both keys still gives 3.
        if (key == "2TASU" || key == "TASU") {
            slots = 3;
            if (deleteObsolete) keysToDelete.push_back(key);
            continue;
        }
        // A name may stand alone or behind one leading character, so both readings are tried, the
        // shortened one first. Two keys for the same lifeform give one entry, yet both are marked
        // as used.
        if (IsLifeform(rest) || IsLifeform(key)) {
            std::string name(IsLifeform(rest) ? rest : std::string_view(key));
            // Renamed before the duplicate check, so the old and new keys together yield a single
            // entry.
            if (LegacySaveKeys::IsOldRangarangaKey(name)) name = LegacySaveKeys::NEW_RANGARANGA_KEY;
            ListExtensions::AddWithoutDuplicates(lifeforms, name);
            used(key, "lifeform data recovered for key");
            continue;
        }
        if (LegacySaveKeys::IsJellyfish(key) || LegacySaveKeys::IsJellyfish(rest)) {
            ListExtensions::AddWithoutDuplicates(
                jellyfishes, std::string(LegacySaveKeys::IsJellyfish(key) ? std::string_view(key) : rest));
            used(key, "jellyfish data recovered for jellyfish key");
            continue;
        }
        // Ability keys carry one extra character at the end and possibly one at the start. For a
        // key "XabcY" the last character is dropped, then "abc" is tried, then "Xabc".
        const std::string_view trimmed = std::string_view(key).substr(0, key.size() - 1);
        const std::string_view id = LegacySaveKeys::IsAbilityID(trimmed.substr(1)) ? trimmed.substr(1)
                                    : LegacySaveKeys::IsAbilityID(trimmed)         ? trimmed
                                                                                   : std::string_view();
        if (id.empty()) continue;
        const std::string name(LegacySaveKeys::AbilityNameForID(id));
        // Abilities are unique by name: a further key for the same name adds no entry and leaves
        // the stored level alone, but is still marked as used.
        if (std::none_of(abilities.begin(), abilities.end(),
                         [&](const SavedAbility& a) { return a.Name == name; }))
            abilities.emplace_back(name, LegacyAbilityLevelAssignment::GetLevelForLegacyAbilityID(id), 0);
        used(key, "ability data recovered from key");
    }
    std::vector<SavedKohatora> pieces;
    // Runs after the loop because it needs the finished lifeform list. Pieces follow the order
    // given here, not that of the keys, and each lifeform is handled once however many keys named
    // it.
    for (const char* lifeform : {"Anahera", "Honumara", "Matakohatu"}) {
        if (std::find(lifeforms.begin(), lifeforms.end(), lifeform) == lifeforms.end()) continue;
        for (SavedKohatora& k : LegacySavedGameRecovery::GenerateSavedKohatorasForLifeform(lifeform, 1))
            pieces.push_back(std::move(k));
    }
    if (deleteObsolete && debugMode)
        engine::Log::Info("iCloudLegacyDataRecovery: iCloud obsolete keys to delete: " +
                          Joined(keysToDelete));
    return SavedGame(0, std::move(jellyfishes), std::move(pieces), std::move(abilities), slots,
                     std::move(lifeforms), {});
}

}  // namespace Deeplume::Services::GameSaving
