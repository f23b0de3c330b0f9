#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameDatabase;

// Checks what the game's code relies on in the authored database, so that a content mistake is
// refused when the database loads instead of surfacing later as a wrong formula, an unreachable
// lifeform or a lost unlock.
class GameDatabaseValidator {
public:
    struct Footprint {
        int columns;
        int rows;
    };

    static std::vector<std::string> Validate(const GameDatabase& db);
    // The board cells a piece type covers, from its name's suffix ("AnaheraHead_3x1": 3 columns, 1 row).
    static std::optional<Footprint> PieceFootprint(std::string_view pieceType);
};
