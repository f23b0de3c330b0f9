/*
 * Maps the class names in older records to record classes. The root name and its array form are
 * intercepted first; other names go through the shared Resolve, and an array is resolved by its
 * element.
 */
#include "game/Services/GameSaving/NamespaceRemapBinderForVersionsBefore120.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Deeplume::Services::GameSaving {

std::optional<RecordClass> NamespaceRemapBinderForVersionsBefore120::BindToType(std::string_view library,
                                                                                std::string_view className) {
    engine::Log::Info("[Pre-1.2.0 Binder] Incoming assemblyName: " + std::string(library) +
                      " | typeName: " + std::string(className));
    engine::Log::Info(
        "[Pre-1.2.0 Binder] Legacy target type: Deeplume.Services.GameSaving.LegacyGPGSSavedGame from " +
        std::string(kLegacyGameLibrary));
    if (className.empty()) return std::nullopt;
    // A bare "[]" has no element name, so the size test leaves it to the general path.
    if (className.size() > 2 && className.substr(className.size() - 2) == "[]") {
        std::string_view element = className.substr(0, className.size() - 2);
        // Tested before Resolve, because in these records the name means the legacy layout, not
        // the current one.
        if (element == "SavedGame") return RecordClass::LegacySavedGameArray;
        std::optional<RecordClass> e = Resolve(element);
        // An empty optional equals none of these values, so an unresolved element ends in the
        // empty result below.
        if (e == RecordClass::KeyValuePairOfStringInt32) return RecordClass::KeyValuePairOfStringInt32Array;
        if (e == RecordClass::SavedAbility) return RecordClass::SavedAbilityArray;
        if (e == RecordClass::SavedKohatora) return RecordClass::SavedKohatoraArray;
        return std::nullopt;
    }
    if (className == "SavedGame") {
        engine::Log::Info("[Pre-1.2.0 Binder] Mapping 'SavedGame' -> LegacyGPGSSavedGame");
        return RecordClass::LegacySavedGame;
    }
    return Resolve(className);
}

}  // namespace Deeplume::Services::GameSaving
