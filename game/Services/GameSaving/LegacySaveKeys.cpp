#include "game/Services/GameSaving/LegacySaveKeys.h"

#include <algorithm>

namespace Deeplume::Services::GameSaving {

namespace {

template <typename List>
bool Holds(const List& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

struct LevelOf {
    std::string_view id;
    std::string_view name;
    int level;
};
constexpr LevelOf kLevels[] = {
    {LegacySaveKeys::AbilityAntidoteID, "Antidote", 2},
    {LegacySaveKeys::AbilityAntiparasiteID, "Antiparasite", 2},
    {LegacySaveKeys::AbilityLightBoostID, "LightBoost", 4},
    {LegacySaveKeys::AbilityMagnetID, "Magnet", 3},
    {LegacySaveKeys::AbilityShockwaveID, "Shockwave", 3},
    {LegacySaveKeys::AbilitySpeedBoostID, "SpeedBoost", 3},
    {LegacySaveKeys::AbilityStunID, "Stun", 3},
    {LegacySaveKeys::AbilitySupersenseID, "Supersense", 4},
};

}  // namespace

bool LegacySaveKeys::IsFauna(std::string_view name) {
    return Holds(Fauna, name);
}
bool LegacySaveKeys::IsFlora(std::string_view name) {
    return Holds(Flora, name);
}
bool LegacySaveKeys::IsJellyfish(std::string_view name) {
    return Holds(Jellyfishes, name);
}
bool LegacySaveKeys::IsAbilityID(std::string_view id) {
    return Holds(Abilities, id);
}

std::string_view LegacySaveKeys::AbilityNameForID(std::string_view id) {
    for (const auto& [key, name] : AbilityNamesByID)
        if (key == id) return name;
    return {};
}

int LegacyAbilityLevelAssignment::GetLevelForLegacyAbilityID(std::string_view id) {
    for (const LevelOf& l : kLevels)
        if (l.id == id) return l.level;
    return 0;
}

int LegacyAbilityLevelAssignment::GetLevelForLegacyAbilityName(std::string_view name) {
    for (const LevelOf& l : kLevels)
        if (l.name == name) return l.level;
    return 0;
}

}  // namespace Deeplume::Services::GameSaving
