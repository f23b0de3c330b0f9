#pragma once
#include <string_view>

#include "game/Services/Data/GameDatabase.h"

// The game database, read once and shared: the hub, the roster and the saved-game service ask for the
// folder their scene names and get the same copy. A refused database is kept too (IsLoaded() false,
// with its LoadErrors()), so that its faults are reported once. The copies live in the engine context:
// a reset of the context, as a test makes, reads them again.
class SharedGameDatabase {
public:
    static const GameDatabase& Get(std::string_view folder = GameDatabase::ContentFolder);
};
