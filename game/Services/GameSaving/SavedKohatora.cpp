/*
 * Builds the record of one Kohatora piece, unused or already used, and renders it as one line of
 * text.
 */
#include "game/Services/GameSaving/SavedKohatora.h"

#include <utility>

#include "engine/core/Format.h"

namespace Deeplume::Services::GameSaving {

SavedKohatora::SavedKohatora(std::string uid, std::string type)
    : UID(std::move(uid)), Type(std::move(type)) {}

SavedKohatora::SavedKohatora(std::string uid, std::string type, int32_t usageType, int64_t useDate,
                             std::string usedBy)
    : UID(std::move(uid)),
      Type(std::move(type)),
      UsageType(usageType),
      UseDate(useDate),
      UsedBy(std::move(usedBy)) {}

std::string SavedKohatora::ToString() const {
    // The use is added only for a UsageType above 0, so a negative value shows its number but no
    // usedBy or useDate.
    std::string usage =
        UsageType > 0 ? engine::Format(" | usedBy={0}, useDate={1}", UsedBy, UseDate) : std::string();
    return engine::Format("UID={0} | type={1} | usageType={2}{3}", UID, Type, UsageType, usage);
}

}  // namespace Deeplume::Services::GameSaving
