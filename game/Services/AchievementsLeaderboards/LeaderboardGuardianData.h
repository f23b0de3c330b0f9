#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/FieldSerializer.h"

// The score guard's record of one player: the scores it checked, oldest first, and a held-back best.
// Kept as compact JSON in the preference "LeaderboardGuardianData".
class LeaderboardGuardianData {
public:
    static constexpr size_t kMaxHistory = 100;
    static constexpr size_t kMaxTextLength = 64u << 10;

    std::string platformID;
    std::vector<int32_t> scoreHistory;
    int32_t pendingBest = 0;

    std::string ToJson() const;
    // The record a stored text holds, checked: the newest 100 scores, none below 0, a pending best of at
    // least 0. None when the text is not such a record.
    static std::optional<LeaderboardGuardianData> FromJson(std::string_view text);

    static constexpr auto SerialFields() {
        using D = LeaderboardGuardianData;
        return engine::Fields(engine::Field("platformID", &D::platformID),
                              engine::Field("scoreHistory", &D::scoreHistory),
                              engine::Field("pendingBest", &D::pendingBest));
    }
};
