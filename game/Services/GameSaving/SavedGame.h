#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serial/FieldSerializer.h"
#include "game/Services/GameSaving/SavedAbility.h"
#include "game/Services/GameSaving/SavedKohatora.h"

class GameDatabase;

namespace Deeplume::Services::GameSaving {

struct SavedGameReadResult;

// The player's long-term progress. The stored fields below are written in this order, which is also
// the order of the keys of its JSON form; the lookup indexes are never stored.
class SavedGame {
public:
    // Stored texts are a few tens of kilobytes; anything far larger is not a saved game of ours and is
    // refused before it is parsed.
    static constexpr size_t kMaxTextLength = 1u << 20;

    int32_t Version = 0;
    int32_t Highscore = 0;
    std::vector<std::string> UnlockedJellyfishes;
    std::vector<SavedAbility> Abilities;
    int32_t UsableAbilitySlots = 1;
    std::vector<SavedKohatora> Kohatoras;
    std::vector<std::string> DiscoveredLifeforms;
    std::vector<std::string> Alterations;
    std::vector<std::string> Tutorials;
    std::vector<std::string> Other;

    // The empty record.
    SavedGame() = default;
    // A record built from legacy data: Version comes from the "SaveGameVersion" preference, capped at
    // this app's version.
    SavedGame(int32_t highscore, std::vector<std::string> unlockedJellyfishes,
              std::vector<SavedKohatora> kohatoras, std::vector<SavedAbility> abilities,
              int32_t usableAbilitySlots, std::vector<std::string> discoveredLifeforms,
              std::vector<std::string> tutorials);

    bool IsLifeformDiscovered(std::string_view name) const;
    bool IsAbilityUnlocked(std::string_view name) const;
    // The piece of that UID, or null. The pointer is valid until the piece list next changes.
    SavedKohatora* GetSavedKohatora(std::string_view uid);
    const SavedKohatora* GetSavedKohatora(std::string_view uid) const;
    bool IsEmpty(bool ignoreSecondaryProgress) const;

    // Each returns whether the record changed. Empty names are refused.
    bool SaveHighscore(int32_t score);
    bool SaveUnlockedJellyfish(const std::string& name);
    bool SaveDiscoveredLifeform(const std::string& name);
    bool SaveTutorial(const std::string& name);
    bool SaveAbility(const std::string& name, int32_t level, int32_t symbionts);
    // Add a new piece with a fresh UID and return that UID.
    std::string SaveNewKohatora(const std::string& pieceType);
    std::string SaveNewKohatoraWithUsage(const std::string& pieceType, int32_t usageType,
                                         const std::string& usedBy);
    // Marks an unused piece as used; a piece already used keeps its first use (a different one is
    // logged) and the result is false.
    bool SaveKohatoraUsage(std::string_view uid, int32_t usageType, const std::string& usedBy);
    // Merges `other` into this record; `other` changes only through the Kohatora conflict resolution.
    bool Append(SavedGame& other, const GameDatabase* database, bool debugMode);

    // Replaces the piece list (as the conflict resolution does) and drops its index.
    void ReplaceKohatoras(std::vector<SavedKohatora> pieces);

    // The compact JSON form.
    std::string ToJson() const;

    // Reads a stored text. Texts over kMaxTextLength or that are not one JSON object are refused; the
    // record read is checked (see Sanitize).
    static SavedGameReadResult FromJson(std::string_view text);

    // Enforces the record's rules on data read from outside: Highscore at least 0, UsableAbilitySlots
    // within 0 to 3, no empty names, one entry per jellyfish, lifeform and tutorial name, one ability
    // per name (the highest level and symbiont count kept), one piece per UID (the first kept), and an
    // identifier derived from its content for a piece without one. Returns a line per change.
    std::vector<std::string> Sanitize();

    static constexpr auto SerialFields() {
        using S = SavedGame;
        return engine::Fields(engine::Field("Version", &S::Version),
                              engine::Field("Highscore", &S::Highscore),
                              engine::Field("UnlockedJellyfishes", &S::UnlockedJellyfishes),
                              engine::Field("Abilities", &S::Abilities),
                              engine::Field("UsableAbilitySlots", &S::UsableAbilitySlots),
                              engine::Field("Kohatoras", &S::Kohatoras),
                              engine::Field("DiscoveredLifeforms", &S::DiscoveredLifeforms),
                              engine::Field("Alterations", &S::Alterations),
                              engine::Field("Tutorials", &S::Tutorials), engine::Field("Other", &S::Other));
    }

    // Equality of the stored fields.
    bool operator==(const SavedGame& o) const;

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Positions in the lists, by key. An index is checked against its list on every use and rebuilt
    // when the list was changed behind its back, so a lookup never returns a wrong entry.
    using Index = std::unordered_map<std::string, size_t, TextHash, std::equal_to<>>;

    size_t FindAbility(std::string_view name) const;
    size_t FindKohatora(std::string_view uid) const;
    void AddKohatora(SavedKohatora piece);
    std::string FreshUID(const std::string& pieceType) const;
    void GiveDerivedUIDs(const std::vector<size_t>& withoutUID, std::vector<std::string>& repairs);

    mutable std::optional<Index> abilitiesByName;
    mutable std::optional<Index> kohatorasByID;
};

// What reading a stored text gave.
struct SavedGameReadResult {
    std::optional<SavedGame> record;  // empty when the text was refused
    std::string error;                // why it was refused
    // Values of the wrong kind that were left out: the text holds more than the record.
    std::vector<std::string> issues;
    // Entries dropped or values corrected because they broke the record's rules.
    std::vector<std::string> repairs;
};

}  // namespace Deeplume::Services::GameSaving
