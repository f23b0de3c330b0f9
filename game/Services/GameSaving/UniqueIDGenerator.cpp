#include "game/Services/GameSaving/UniqueIDGenerator.h"

#include <chrono>

#include "engine/core/Random.h"

namespace Deeplume::Services::GameSaving {

namespace {
// 1601-01-01 to 1970-01-01 in 100-nanosecond intervals.
constexpr int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;
}  // namespace

int64_t UniqueIDGenerator::UtcNowAsFileTime() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return kFileTimeOfUnixEpoch + sinceEpoch.count();
}

std::string UniqueIDGenerator::CreateKohatoraPieceUID(std::string_view pieceType) {
    std::string uid(pieceType);
    uid += '_';
    uid += std::to_string(UtcNowAsFileTime());
    uid += '_';
    uid += std::to_string(engine::Random::Range(1, 9999));
    return uid;
}

}  // namespace Deeplume::Services::GameSaving
