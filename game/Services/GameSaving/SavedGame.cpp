#include "game/Services/GameSaving/SavedGame.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/GameSaving/SavedKohatoraConflictResolution.h"
#include "game/Services/GameSaving/UniqueIDGenerator.h"
#include "tovek/ExtensionMethods/ListExtensions.h"
#include "tovek/Utilities/AppVersionConverter.h"

namespace Deeplume::Services::GameSaving {

using Tovek::Extensions::ListExtensions;

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);
constexpr int32_t kMaxUsableAbilitySlots = 3;

// Finds `key` through `index`, building it when absent. A hit is checked against the list and a miss is
// confirmed by a scan, so entries added, removed or replaced behind the index's back are still found.
template <typename List, typename KeyOf, typename Index>
size_t Lookup(std::optional<Index>& index, const List& list, std::string_view key, KeyOf keyOf) {
    auto build = [&] {
        index.emplace();
        index->reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            index->emplace(keyOf(list[i]), i);  // the first of a key wins
    };
    if (!index) build();
    auto it = index->find(key);
    if (it != index->end() && it->second < list.size() && keyOf(list[it->second]) == key) return it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        if (keyOf(list[i]) == key) {
            build();
            return i;
        }
    }
    if (it != index->end()) build();
    return kNone;
}

std::string_view NameOf(const SavedAbility& a) {
    return a.Name;
}
std::string_view UIDOf(const SavedKohatora& k) {
    return k.UID;
}

// The sets below hold views of strings already moved to their kept list, which was reserved up front so
// that they never move again.
void DropEmptyAndRepeatedNames(std::vector<std::string>& list, const char* field,
                               std::vector<std::string>& repairs) {
    std::unordered_set<std::string_view> seen;
    std::vector<std::string> kept;
    kept.reserve(list.size());
    for (std::string& name : list) {
        if (name.empty()) {
            repairs.push_back(std::string(field) + ": dropped an empty name");
        } else if (seen.contains(name)) {
            repairs.push_back(std::string(field) + ": dropped a repeated \"" + name + "\"");
        } else {
            kept.push_back(std::move(name));
            seen.insert(kept.back());
        }
    }
    list = std::move(kept);
}

// The highest version seen on the device, but never above this app's own: a newer app that ran here
// before must not make this app's new record look newer than this app, which would then refuse it.
int32_t StampedVersion() {
    return std::min(engine::PlayerPrefs::GetInt(SaveKey::SaveGameVersion, 0),
                    Tovek::Tools::AppVersionConverter::AppVersionAsInt());
}

}  // namespace

SavedGame::SavedGame(int32_t highscore, std::vector<std::string> unlockedJellyfishes,
                     std::vector<SavedKohatora> kohatoras, std::vector<SavedAbility> abilities,
                     int32_t usableAbilitySlots, std::vector<std::string> discoveredLifeforms,
                     std::vector<std::string> tutorials)
    : Version(StampedVersion()),
      Highscore(highscore),
      UnlockedJellyfishes(std::move(unlockedJellyfishes)),
      Abilities(std::move(abilities)),
      UsableAbilitySlots(usableAbilitySlots),
      Kohatoras(std::move(kohatoras)),
      DiscoveredLifeforms(std::move(discoveredLifeforms)),
      Tutorials(std::move(tutorials)) {}

bool SavedGame::operator==(const SavedGame& o) const {
    return Version == o.Version && Highscore == o.Highscore && UnlockedJellyfishes == o.UnlockedJellyfishes &&
           Abilities == o.Abilities && UsableAbilitySlots == o.UsableAbilitySlots &&
           Kohatoras == o.Kohatoras && DiscoveredLifeforms == o.DiscoveredLifeforms &&
           Alterations == o.Alterations && Tutorials == o.Tutorials && Other == o.Other;
}

size_t SavedGame::FindAbility(std::string_view name) const {
    return Lookup(abilitiesByName, Abilities, name, NameOf);
}
size_t SavedGame::FindKohatora(std::string_view uid) const {
    return Lookup(kohatorasByID, Kohatoras, uid, UIDOf);
}

bool SavedGame::IsLifeformDiscovered(std::string_view name) const {
    return std::find(DiscoveredLifeforms.begin(), DiscoveredLifeforms.end(), name) !=
           DiscoveredLifeforms.end();
}

bool SavedGame::IsAbilityUnlocked(std::string_view name) const {
    return FindAbility(name) != kNone;
}

SavedKohatora* SavedGame::GetSavedKohatora(std::string_view uid) {
    size_t i = FindKohatora(uid);
    return i == kNone ? nullptr : &Kohatoras[i];
}

const SavedKohatora* SavedGame::GetSavedKohatora(std::string_view uid) const {
    size_t i = FindKohatora(uid);
    return i == kNone ? nullptr : &Kohatoras[i];
}

bool SavedGame::IsEmpty(bool ignoreSecondaryProgress) const {
    if (!UnlockedJellyfishes.empty() || !Kohatoras.empty() || !Abilities.empty()) return false;
    if (UsableAbilitySlots != 0) return false;
    if (!DiscoveredLifeforms.empty()) return false;
    if (!Alterations.empty()) return false;
    if (ignoreSecondaryProgress) return true;
    return !(Highscore > 0 || !Tutorials.empty() || !Other.empty());
}

bool SavedGame::SaveHighscore(int32_t score) {
    if (score <= Highscore) return false;
    Highscore = score;
    return true;
}

bool SavedGame::SaveUnlockedJellyfish(const std::string& name) {
    return !name.empty() && ListExtensions::AddWithoutDuplicates(UnlockedJellyfishes, name);
}

bool SavedGame::SaveDiscoveredLifeform(const std::string& name) {
    return !name.empty() && ListExtensions::AddWithoutDuplicates(DiscoveredLifeforms, name);
}

bool SavedGame::SaveTutorial(const std::string& name) {
    return !name.empty() && ListExtensions::AddWithoutDuplicates(Tutorials, name);
}

bool SavedGame::SaveAbility(const std::string& name, int32_t level, int32_t symbionts) {
    if (name.empty()) return false;
    size_t i = FindAbility(name);
    if (i == kNone) {
        Abilities.emplace_back(name, level, symbionts);
        abilitiesByName->emplace(name, Abilities.size() - 1);
        return true;
    }
    SavedAbility& a = Abilities[i];
    bool changed = false;
    if (level > a.Level) {
        a.Level = level;
        changed = true;
    }
    if (symbionts > a.Symbionts) {
        a.Symbionts = symbionts;
        changed = true;
    }
    return changed;
}

std::string SavedGame::FreshUID(const std::string& pieceType) const {
    // Two pieces made within one clock tick draw the same number one time in 9998: draw again.
    for (;;) {
        std::string uid = UniqueIDGenerator::CreateKohatoraPieceUID(pieceType);
        if (FindKohatora(uid) == kNone) return uid;
    }
}

// A piece without an identifier is still a piece the player owns: it gets one made from what it is and
// its rank among identical pieces of this record, so that the same piece read from the local copy and
// from a cloud copy gets the same identifier (and a merge keeps it once), while two identical pieces of
// one record stay two.
void SavedGame::GiveDerivedUIDs(const std::vector<size_t>& withoutUID, std::vector<std::string>& repairs) {
    if (withoutUID.empty()) return;
    std::unordered_set<std::string> taken;
    for (const SavedKohatora& k : Kohatoras)
        if (!k.UID.empty()) taken.insert(k.UID);
    std::unordered_map<std::string, int64_t> ranks;
    for (size_t i : withoutUID) {
        SavedKohatora& k = Kohatoras[i];
        const int64_t time = std::max<int64_t>(k.UseDate, 0);
        const std::string content = std::to_string(k.UsageType) + '\x1f' + k.UsedBy;
        const int64_t rank = ranks[k.Type + '\x1f' + std::to_string(time) + '\x1f' + content]++;
        std::string uid = UniqueIDGenerator::DerivedKohatoraPieceUID(k.Type, time, content, rank);
        // Another piece of the record may hold that identifier already (one in 9998 for two pieces of
        // one type and date): the next one of the same sequence is taken.
        for (int attempt = 1; taken.contains(uid); ++attempt)
            uid = UniqueIDGenerator::DerivedKohatoraPieceUID(
                k.Type, time, content + '\x1f' + std::to_string(attempt), rank);
        taken.insert(uid);
        k.UID = uid;
        repairs.push_back("Kohatoras: gave the piece of type \"" + k.Type +
                          "\" without an identifier the identifier " + uid);
    }
    kohatorasByID.reset();
}

void SavedGame::AddKohatora(SavedKohatora piece) {
    FindKohatora(piece.UID);  // builds the index when absent
    Kohatoras.push_back(std::move(piece));
    kohatorasByID->emplace(Kohatoras.back().UID, Kohatoras.size() - 1);
}

std::string SavedGame::SaveNewKohatora(const std::string& pieceType) {
    std::string uid = FreshUID(pieceType);
    AddKohatora(SavedKohatora(uid, pieceType));
    return uid;
}

std::string SavedGame::SaveNewKohatoraWithUsage(const std::string& pieceType, int32_t usageType,
                                                const std::string& usedBy) {
    std::string uid = FreshUID(pieceType);
    AddKohatora(SavedKohatora(uid, pieceType, usageType, UniqueIDGenerator::UtcNowAsFileTime(), usedBy));
    return uid;
}

bool SavedGame::SaveKohatoraUsage(std::string_view uid, int32_t usageType, const std::string& usedBy) {
    if (usageType <= 0 || usedBy.empty()) return false;
    SavedKohatora* piece = GetSavedKohatora(uid);
    if (!piece) {
        engine::Log::Warningf(
            "SavedGame couldn't find the Kohatora piece UID {0}. Cannot assign usage type {1} nor usage by "
            "{2}",
            uid, usageType, usedBy);
        return false;
    }
    // A piece goes into one unlock only: overwriting its use would leave the first unlock unbacked.
    if (piece->UsageType != 0) {
        if (piece->UsageType != usageType || piece->UsedBy != usedBy)
            engine::Log::Warningf(
                "SavedGame: the Kohatora piece UID {0} is already used by {1}; it cannot be used by {2} too.",
                uid, piece->UsedBy, usedBy);
        return false;
    }
    piece->UsedBy = usedBy;
    piece->UsageType = usageType;
    piece->UseDate = UniqueIDGenerator::UtcNowAsFileTime();
    return true;
}

void SavedGame::ReplaceKohatoras(std::vector<SavedKohatora> pieces) {
    Kohatoras = std::move(pieces);
    kohatorasByID.reset();
}

bool SavedGame::Append(SavedGame& other, const GameDatabase* database, bool debugMode) {
    if (&other == this) return false;
    bool changed = false;
    if (other.Version > Version) {
        Version = other.Version;
        changed = true;
    }
    if (other.Highscore > Highscore) {
        Highscore = other.Highscore;
        changed = true;
    }
    // The resolution may withdraw jellyfish and lifeform unlocks from both records, so it runs before
    // those lists are joined.
    if (!other.Kohatoras.empty()) {
        if (debugMode)
            engine::Log::Info("SavedGame: Pre-conflict resolution SavedGame : " + ToJson() +
                              " and savedGameToAppend : " + other.ToJson() + ".");
        ReplaceKohatoras(
            SavedKohatoraConflictResolution::ResolveConflicts(*this, other, database, debugMode));
        if (debugMode)
            engine::Log::Info("SavedGame: Post-conflict resolution SavedGame : " + ToJson() +
                              " and savedGameToAppend : " + other.ToJson() + ".");
        changed = true;
    }
    for (const std::string& name : other.UnlockedJellyfishes) changed |= SaveUnlockedJellyfish(name);
    for (const SavedAbility& a : other.Abilities) changed |= SaveAbility(a.Name, a.Level, a.Symbionts);
    if (other.UsableAbilitySlots > UsableAbilitySlots) {
        UsableAbilitySlots = other.UsableAbilitySlots;
        changed = true;
    }
    for (const std::string& name : other.DiscoveredLifeforms) changed |= SaveDiscoveredLifeform(name);
    // A tutorial finished on either device stays finished.
    for (const std::string& name : other.Tutorials) changed |= SaveTutorial(name);
    return changed;
}

std::string SavedGame::ToJson() const {
    return engine::FieldSerializer::ToText(*this);
}

SavedGameReadResult SavedGame::FromJson(std::string_view text) {
    SavedGameReadResult result;
    if (text.size() > kMaxTextLength) {
        result.error =
            engine::Format("the text is {0} bytes long, over the limit of {1}", text.size(), kMaxTextLength);
        return result;
    }
    SavedGame record;
    engine::SerialReport report;
    if (!engine::FieldSerializer::FromText(text, record, &result.error, &report)) return result;
    result.issues = std::move(report.issues);
    result.repairs = record.Sanitize();
    result.record = std::move(record);
    return result;
}

std::vector<std::string> SavedGame::Sanitize() {
    std::vector<std::string> repairs;
    if (Version < 0) {
        repairs.push_back(engine::Format("Version: {0} raised to 0", Version));
        Version = 0;
    }
    if (Highscore < 0) {
        repairs.push_back(engine::Format("Highscore: {0} raised to 0", Highscore));
        Highscore = 0;
    }
    if (UsableAbilitySlots < 0 || UsableAbilitySlots > kMaxUsableAbilitySlots) {
        int32_t clamped = std::clamp(UsableAbilitySlots, 0, kMaxUsableAbilitySlots);
        repairs.push_back(
            engine::Format("UsableAbilitySlots: {0} brought to {1}", UsableAbilitySlots, clamped));
        UsableAbilitySlots = clamped;
    }
    DropEmptyAndRepeatedNames(UnlockedJellyfishes, "UnlockedJellyfishes", repairs);
    DropEmptyAndRepeatedNames(DiscoveredLifeforms, "DiscoveredLifeforms", repairs);
    DropEmptyAndRepeatedNames(Tutorials, "Tutorials", repairs);

    // A repeated ability keeps the best of its entries, so no level or symbiont is lost.
    std::vector<SavedAbility> abilities;
    abilities.reserve(Abilities.size());
    std::unordered_map<std::string_view, size_t> abilityAt;
    for (SavedAbility& a : Abilities) {
        if (a.Name.empty()) {
            repairs.push_back("Abilities: dropped an ability without a name");
            continue;
        }
        auto it = abilityAt.find(a.Name);
        if (it == abilityAt.end()) {
            abilities.push_back(std::move(a));
            abilityAt.emplace(abilities.back().Name, abilities.size() - 1);
            continue;
        }
        SavedAbility& kept = abilities[it->second];
        kept.Level = std::max(kept.Level, a.Level);
        kept.Symbionts = std::max(kept.Symbionts, a.Symbionts);
        repairs.push_back("Abilities: merged a repeated \"" + a.Name + "\"");
    }
    Abilities = std::move(abilities);
    abilitiesByName.reset();

    std::vector<SavedKohatora> pieces;
    pieces.reserve(Kohatoras.size());
    std::unordered_set<std::string_view> uids;
    std::vector<size_t> withoutUID;
    for (SavedKohatora& k : Kohatoras) {
        if (k.UID.empty()) {
            withoutUID.push_back(pieces.size());
            pieces.push_back(std::move(k));
        } else if (!uids.contains(k.UID)) {
            pieces.push_back(std::move(k));
            uids.insert(pieces.back().UID);
        } else {
            repairs.push_back("Kohatoras: dropped a second piece " + k.UID);
        }
    }
    ReplaceKohatoras(std::move(pieces));
    GiveDerivedUIDs(withoutUID, repairs);
    return repairs;
}

}  // namespace Deeplume::Services::GameSaving
