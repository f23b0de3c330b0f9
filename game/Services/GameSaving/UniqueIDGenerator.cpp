/*
 * Builds text identifiers as a type, a 1601-based time in 100-nanosecond steps and a small number,
 * joined by underscores. One path reads the clock and draws the number at random; the other hashes
 * its arguments, so it needs neither and repeats its result for equal input.
 */
#include "game/Services/GameSaving/UniqueIDGenerator.h"

#include <chrono>

#include "engine/core/Random.h"

namespace Deeplume::Services::GameSaving {

namespace {
// 1601-01-01 to 1970-01-01 in 100-nanosecond intervals.
constexpr int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;
constexpr int kLastPieceNumber = 9998;

// FNV-1a: stable across runs, builds and platforms, unlike std::hash.
struct Fnv1a {
    uint64_t h = 14695981039346656037ull;
    void Add(std::string_view s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        Add0();
    }
    // Hashed as decimal text, so the machine's byte order cannot change the result.
    void Add(int64_t v) { Add(std::string_view(std::to_string(v))); }
    // A separator, so that ("ab", "c") and ("a", "bc") differ.
    void Add0() {
        // 0xff never occurs in valid UTF-8, so the separator cannot be mistaken for a byte of the
        // text.
        h ^= 0xffu;
        h *= 1099511628211ull;
    }
};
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
    uid += std::to_string(engine::Random::Range(1, kLastPieceNumber + 1));
    return uid;
}

std::string UniqueIDGenerator::DerivedKohatoraPieceUID(std::string_view pieceType, int64_t fileTime,
                                                       std::string_view content, int64_t rank) {
    Fnv1a hash;
    hash.Add(pieceType);
    hash.Add(fileTime);
    hash.Add(content);
    hash.Add(rank);
    std::string uid(pieceType);
    uid += '_';
    uid += std::to_string(fileTime);
    uid += '_';
    // The remainder runs from 0 to 9997, so adding 1 gives 1 to 9998; a remainder of 0 becomes 1.
    uid += std::to_string(1 + hash.h % kLastPieceNumber);
    return uid;
}

}  // namespace Deeplume::Services::GameSaving
