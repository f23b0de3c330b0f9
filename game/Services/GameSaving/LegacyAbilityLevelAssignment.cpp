/*
 * Turns the id or the name of a legacy ability into the level its old unlock is worth, by an exact
 * search of one table. Recovery puts the result into the SavedAbility it builds.
 */
#include "game/Services/GameSaving/LegacyAbilityLevelAssignment.h"

#include "game/Services/GameSaving/LegacySaveKeys.h"

namespace Deeplume::Services::GameSaving {

namespace {

struct LevelOf {
    std::string_view id;
    std::string_view name;
    int level;
};
// Each id of LegacySaveKeys::Abilities has a row here. The names repeat those of
// LegacySaveKeys::AbilityNamesByID, so both tables have to change together.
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
