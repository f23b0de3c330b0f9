/*
 * Turns the score record into text and back; incoming text is bounded and repaired, so a caller
 * gets a usable record or none.
 */
#include "game/Services/AchievementsLeaderboards/LeaderboardGuardianData.h"

#include <algorithm>

std::string LeaderboardGuardianData::ToJson() const {
    return engine::FieldSerializer::ToText(*this);
}

std::optional<LeaderboardGuardianData> LeaderboardGuardianData::FromJson(std::string_view text) {
    if (text.size() > kMaxTextLength) return std::nullopt;
    LeaderboardGuardianData d;
    if (!engine::FieldSerializer::FromText(text, d)) return std::nullopt;
    std::erase_if(d.scoreHistory, [](int32_t s) { return s < 0; });
    // Trimmed after the negatives are gone, so they take no place: 103 valid scores lose the
    // oldest 3.
    if (d.scoreHistory.size() > kMaxHistory)
        d.scoreHistory.erase(d.scoreHistory.begin(), d.scoreHistory.end() - kMaxHistory);
    d.pendingBest = std::max(0, d.pendingBest);
    return d;
}
