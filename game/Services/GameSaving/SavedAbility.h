/*
 * Defines an ability entry as plain data with its serialized fields; SavedGame finds entries by
 * name and only raises the two numbers when merging.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/serial/FieldSerializer.h"

namespace Deeplume::Services::GameSaving {

// One unlocked ability of the saved game.
class SavedAbility {
public:
    std::string Name;
    int32_t Level = 0;
    int32_t Symbionts = 0;

    SavedAbility() = default;
    SavedAbility(std::string name, int32_t level, int32_t symbionts);

    // The quoted names are the field names in stored records, so changing one affects reading
    // existing saves.
    static constexpr auto SerialFields() {
        return engine::Fields(engine::Field("Name", &SavedAbility::Name),
                              engine::Field("Level", &SavedAbility::Level),
                              engine::Field("Symbionts", &SavedAbility::Symbionts));
    }
    bool operator==(const SavedAbility&) const = default;
};

}  // namespace Deeplume::Services::GameSaving
