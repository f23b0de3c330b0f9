/*
 * Answers whether a string is a known legacy name or id, and translates ability ids to names, by
 * scanning the constant lists of the class.
 */
#include "game/Services/GameSaving/LegacySaveKeys.h"

#include <algorithm>

namespace Deeplume::Services::GameSaving {

namespace {

template <typename List>
bool Holds(const List& list, std::string_view name) {
    // The match is exact and case-sensitive, so "Rangaranga" is not found where the list says
    // "RangaRanga".
    return std::find(list.begin(), list.end(), name) != list.end();
}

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

}  // namespace Deeplume::Services::GameSaving
