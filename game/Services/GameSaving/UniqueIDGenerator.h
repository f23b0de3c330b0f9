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
    // Now as a UTC file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC.
    static int64_t UtcNowAsFileTime();
};

}  // namespace Deeplume::Services::GameSaving
