/*
 * Converts one-key-per-unlock preferences into a SavedGame. Jellyfish, abilities and lifeforms are
 * found by walking the database and are skipped when it is null; the slot flag, obsolete keys,
 * best score and tutorials are read without it. Each step adds to a local list and reports the
 * keys it used, and the lists are joined into the record at the end.
 */
#include "game/Services/GameSaving/LegacySavedGameRecovery.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/Data/KohatoraUnlockType.h"
#include "game/Services/GameSaving/LegacyAbilityLevelAssignment.h"
#include "game/Services/GameSaving/LegacySaveKeys.h"
#include "game/Services/GameSaving/UniqueIDGenerator.h"
#include "tovek/ExtensionMethods/ListExtensions.h"

namespace Deeplume::Services::GameSaving {

using engine::PlayerPrefs;
using Tovek::Extensions::ListExtensions;

namespace {

// Null means that the lifeform is not unlocked from pieces, which gives an empty result in the
// caller.
const SaveKey::PieceList* PiecesOf(std::string_view lifeform) {
    if (lifeform == "Anahera") return &SaveKey::KohatorasForAnahera;
    if (lifeform == "Honumara") return &SaveKey::KohatorasForHonumara;
    if (lifeform == "Matakohatu") return &SaveKey::KohatorasForMatakohatu;
    return nullptr;
}

}  // namespace

std::vector<SavedKohatora> LegacySavedGameRecovery::GenerateSavedKohatorasForLifeform(
    std::string_view lifeformName, int value) {
    std::vector<SavedKohatora> pieces;
    const SaveKey::PieceList* types = PiecesOf(lifeformName);
    if (!types) return pieces;
    // A value of 1 or more gives 3, -1 gives 3, -3 gives 1, and -4 or less gives 0. The count
    // therefore never exceeds 3, and each piece list needs at least three entries.
    const int count = value > 0 ? 3 : value == 0 ? 0 : std::max(0, value + 4);
    const int64_t now = UniqueIDGenerator::UtcNowAsFileTime();
    const std::string content = "legacy " + std::string(lifeformName);
    for (int i = 0; i < count; ++i) {
        const std::string type = (*types)[i];
        // The time argument is 0 instead of the current time, which would make the identifier
        // differ from one conversion to the next.
        std::string uid = UniqueIDGenerator::DerivedKohatoraPieceUID(type, 0, content, i);
        // Pieces of an unlocked lifeform are recorded as spent on it; the others carry no usage
        // and stay available.
        if (value > 0) {
            pieces.emplace_back(std::move(uid), type,
                                static_cast<int32_t>(Deeplume::Kohatora::KohatoraUnlockType::Lifeform), now,
                                std::string(lifeformName));
        } else {
            pieces.emplace_back(std::move(uid), type);
        }
    }
    return pieces;
}

SavedGame LegacySavedGameRecovery::Recover(const GameDatabase* database, bool deleteLegacyData,
                                           std::vector<std::string>& keysToDelete) {
    // Collects a key for the caller to delete. Passing true for `always` overrides an unset delete
    // flag, as the obsolete spellings need.
    auto used = [&](std::string key, bool always = false) {
        if (deleteLegacyData || always) keysToDelete.push_back(std::move(key));
    };
    std::vector<std::string> jellyfishes, lifeforms, tutorials;
    std::vector<SavedAbility> abilities;
    std::vector<SavedKohatora> pieces;

    if (database) {
        for (const Jellyfish& j : database->jellyfishes) {
            // A stored 0 or a negative number counts as locked, the same as a missing key.
            if (!LegacySaveKeys::IsJellyfish(j.name) || PlayerPrefs::GetInt(j.name, 0) <= 0) continue;
            ListExtensions::AddWithoutDuplicates(jellyfishes, j.name);
            used(j.name);
        }
        for (const Ability& a : database->abilities) {
            const std::string key = a.id + "U";
            if (!LegacySaveKeys::IsAbilityID(a.id) || !PlayerPrefs::GetBool(key, false)) continue;
            // Abilities are unique by name in the record, so the first database entry with a given
            // name wins.
            if (std::any_of(abilities.begin(), abilities.end(),
                            [&](const SavedAbility& s) { return s.Name == a.name; }))
                continue;
            abilities.emplace_back(a.name, LegacyAbilityLevelAssignment::GetLevelForLegacyAbilityID(a.id), 0);
            used(key);
        }
    }
    const std::string thirdSlot(LegacySaveKeys::ThirdAbilitySlotUnlocked);
    // The least value is 1, so SavedGame::IsEmpty is false even for a record recovered from no
    // preferences at all.
    const int slots = PlayerPrefs::GetBool(thirdSlot, false) ? 3 : 1;
    if (PlayerPrefs::HasKey(thirdSlot)) used(thirdSlot);

    if (database) {
        for (const Deeplume::NPC::LifeformConfig& l : database->Lifeforms()) {
            const std::string& name = l.LifeformName();
            // Presence is tested instead of a positive value, because a negative number still
            // stands for collected pieces.
            if (!(LegacySaveKeys::IsFauna(name) || LegacySaveKeys::IsFlora(name)) ||
                !PlayerPrefs::HasKey(name))
                continue;
            // For an unlockable lifeform the number matters: "Anahera" at -2 yields two unused
            // pieces and no discovery, while at 1 it yields three used pieces and the discovery.
            // For other lifeforms the key alone proves the discovery.
            if (l.LifeformRevelationMethod() == RevelationMethod::Unlockable) {
                const int value = PlayerPrefs::GetInt(name, 0);
                for (SavedKohatora& k : GenerateSavedKohatorasForLifeform(name, value))
                    pieces.push_back(std::move(k));
                if (value > 0) ListExtensions::AddWithoutDuplicates(lifeforms, name);
            } else {
                ListExtensions::AddWithoutDuplicates(lifeforms, name);
            }
            used(name);
        }
    }
    // A device may hold both the old and the new key of one lifeform, so the name is added only if
    // it is not there yet.
    for (const auto& [oldKey, newName] : LegacySaveKeys::ObsoleteLifeformKeys) {
        if (!PlayerPrefs::HasKey(oldKey)) continue;
        used(std::string(oldKey), true);
        ListExtensions::AddWithoutDuplicates(lifeforms, std::string(newName));
    }
    if (PlayerPrefs::HasKey(LegacySaveKeys::OLD_RANGARANGA_KEY)) {
        used(std::string(LegacySaveKeys::OLD_RANGARANGA_KEY), true);
        ListExtensions::AddWithoutDuplicates(lifeforms, std::string(LegacySaveKeys::NEW_RANGARANGA_KEY));
    }

    int highscore = 0;
    if (PlayerPrefs::HasKey(LegacySaveKeys::BestScore)) {
        // A negative best score is no score.
        highscore = std::max(0, PlayerPrefs::GetInt(LegacySaveKeys::BestScore, 0));
        used(std::string(LegacySaveKeys::BestScore));
    }
    if (PlayerPrefs::HasKey(LegacySaveKeys::TUTORIAL_ACTIVE)) {
        // Inside the HasKey test a stored true means the tutorial is still running: nothing is
        // recorded, but the key is used up all the same.
        if (!PlayerPrefs::GetBool(LegacySaveKeys::TUTORIAL_ACTIVE, true))
            tutorials.push_back(SaveKey::TUTORIAL_INTRO);
        used(std::string(LegacySaveKeys::TUTORIAL_ACTIVE));
    }
    if (PlayerPrefs::HasKey(LegacySaveKeys::TUTORIAL_HUMENGANUI)) {
        tutorials.push_back(SaveKey::TUTORIAL_HIDE_IN_ANEMONE);
        used(std::string(LegacySaveKeys::TUTORIAL_HUMENGANUI));
    }
    // Three of these arguments are string lists, so swapping them would still compile. The
    // constructor stamps the version itself.
    return SavedGame(highscore, std::move(jellyfishes), std::move(pieces), std::move(abilities), slots,
                     std::move(lifeforms), std::move(tutorials));
}

}  // namespace Deeplume::Services::GameSaving
