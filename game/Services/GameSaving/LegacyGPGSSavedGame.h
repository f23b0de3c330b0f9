#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Deeplume::Services::GameSaving {

// The cloud record of the versions before 1.2.0, as their binary cloud file "Autosave" holds it; the
// members are named as in that file.
class LegacyGPGSSavedGame {
public:
    int32_t survivalHighscore = 0;
    std::vector<std::string> unlockedJellyfishes;
    std::vector<std::string> unlockedAbilities;  // legacy ability ids
    bool thirdAbilitySlotUnlocked = false;
    std::vector<std::string> discoveredFauna;
    std::vector<std::string> discoveredFlora;
    std::map<std::string, int32_t> discoveredKohatora;  // read, not used

    // Its members as indented JSON, for the log.
    std::string ToIndentedJson() const;
    bool operator==(const LegacyGPGSSavedGame&) const = default;
};

}  // namespace Deeplume::Services::GameSaving
