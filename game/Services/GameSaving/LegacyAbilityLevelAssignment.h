#pragma once
#include <string_view>

namespace Deeplume::Services::GameSaving {

// The ability levels that older versions' unlocks stand for.
class LegacyAbilityLevelAssignment {
public:
    // 0 for an id or name outside the table.
    static int GetLevelForLegacyAbilityID(std::string_view id);
    static int GetLevelForLegacyAbilityName(std::string_view name);
};

}  // namespace Deeplume::Services::GameSaving
