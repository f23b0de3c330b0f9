/*
 * Turns a saved game into JSON text and back. Reading first cuts the bytes down to the part that
 * can be JSON, then leaves parsing to SavedGame::FromJson and logs the error, issues and repairs
 * it reports.
 */
#include "game/Services/GameSaving/GPGSGameSavingSerialization.h"

#include "engine/core/Log.h"

namespace Deeplume::Services::GameSaving {

std::string GPGSGameSavingSerialization::Serialize(const SavedGame& record) {
    return record.ToJson();
}

std::optional<SavedGame> GPGSGameSavingSerialization::TryDeserialize(std::string_view bytes) {
    // Input that is empty or holds nothing but zero bytes gives npos and ends here, with no record
    // and no log line.
    size_t end = bytes.find_last_not_of('\0');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view text = bytes.substr(0, end + 1);
    // For {"a":[1]}xx the last brace is at 8 and the last bracket at 7, so 9 characters are kept;
    // with neither present the text stays whole.
    size_t brace = text.find_last_of('}'), bracket = text.find_last_of(']');
    size_t last = brace == std::string_view::npos     ? bracket
                  : bracket == std::string_view::npos ? brace
                                                      : std::max(brace, bracket);
    if (last != std::string_view::npos) text = text.substr(0, last + 1);
    if (text.empty() || (text[0] != '{' && text[0] != '[')) return std::nullopt;
    SavedGameReadResult read = SavedGame::FromJson(text);
    if (!read.record) {
        engine::Log::Error("[GPGSGameSavingSerialization] JSON deserialization failed: " + read.error);
        return std::nullopt;
    }
    for (const std::string& line : read.issues) engine::Log::Warning("GPGSGameSavingSerialization: " + line);
    for (const std::string& line : read.repairs) engine::Log::Warning("GPGSGameSavingSerialization: " + line);
    return std::move(read.record);
}

}  // namespace Deeplume::Services::GameSaving
