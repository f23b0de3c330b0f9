// Fuzzes the reader of the score guard's stored record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/Services/AchievementsLeaderboards/LeaderboardGuardianData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto d = LeaderboardGuardianData::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    // A refused record is a fine outcome. An accepted one must hold at most kMaxHistory scores and
    // a pendingBest of zero or more, or the trap ends the run.
    if (d && (d->scoreHistory.size() > LeaderboardGuardianData::kMaxHistory || d->pendingBest < 0))
        __builtin_trap();
    if (d) LeaderboardGuardianData::FromJson(d->ToJson());
    return 0;
}
