/*
 * Builds an ability entry from its three values, moving the name in and checking nothing.
 */
#include "game/Services/GameSaving/SavedAbility.h"

#include <utility>

namespace Deeplume::Services::GameSaving {

SavedAbility::SavedAbility(std::string name, int32_t level, int32_t symbionts)
    : Name(std::move(name)), Level(level), Symbionts(symbionts) {}

}  // namespace Deeplume::Services::GameSaving
