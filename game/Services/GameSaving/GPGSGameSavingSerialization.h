#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/Services/GameSaving/SavedGame.h"

namespace Deeplume::Services::GameSaving {

// The cloud file's JSON form: the local form's keys and values as UTF-8 without a byte-order mark.
class GPGSGameSavingSerialization {
public:
    static std::string Serialize(const SavedGame& record);
    // The record the bytes hold as JSON. Trailing zero bytes and anything after the last closing bracket
    // are ignored; bytes that do not start with '{' or '[' are not JSON (the caller then tries the binary
    // reader). A record read is checked as a local one is (size, values, repeats).
    static std::optional<SavedGame> TryDeserialize(std::string_view bytes);
};

}  // namespace Deeplume::Services::GameSaving
