#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Deeplume::Services::GameSaving {

// Identifiers and time stamps of saved Kohatora pieces.
class UniqueIDGenerator {
public:
    // The piece type, "_", the current UTC file time, "_", and a random number from 1 to 9998.
    static std::string CreateKohatoraPieceUID(std::string_view pieceType);
    // An identifier of the same form made from what a piece is rather than when it was made: the type,
    // "_", `fileTime`, "_", and a number from 1 to 9998 drawn from the type, the time, `content` and
    // `rank`. The same inputs always give the same identifier, so that one piece reaching the game twice
    // (from two copies of a record, or from converting the same old data twice) is recognised as one.
    static std::string DerivedKohatoraPieceUID(std::string_view pieceType, int64_t fileTime,
                                               std::string_view content, int64_t rank);
    // Now as a UTC file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC.
    static int64_t UtcNowAsFileTime();
};

}  // namespace Deeplume::Services::GameSaving
