#pragma once
#include <cstdint>
#include <string>

#include "engine/serial/FieldSerializer.h"

namespace Deeplume::Services::GameSaving {

// One Kohatora piece the player owns, used or not.
class SavedKohatora {
public:
    std::string UID;
    std::string Type;
    // 0 while unused, else the KohatoraUnlockType of the unlock the piece went into.
    int32_t UsageType = 0;
    // UTC file time of the use; 0 while unused.
    int64_t UseDate = 0;
    std::string UsedBy;

    SavedKohatora() = default;
    SavedKohatora(std::string uid, std::string type);
    SavedKohatora(std::string uid, std::string type, int32_t usageType, int64_t useDate, std::string usedBy);

    // "UID={0} | type={1} | usageType={2}", plus " | usedBy={0}, useDate={1}" once used.
    std::string ToString() const;

    static constexpr auto SerialFields() {
        return engine::Fields(engine::Field("UID", &SavedKohatora::UID),
                              engine::Field("Type", &SavedKohatora::Type),
                              engine::Field("UsageType", &SavedKohatora::UsageType),
                              engine::Field("UseDate", &SavedKohatora::UseDate),
                              engine::Field("UsedBy", &SavedKohatora::UsedBy));
    }
    bool operator==(const SavedKohatora&) const = default;
};

}  // namespace Deeplume::Services::GameSaving
