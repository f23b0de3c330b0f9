/*
 * Looks a content folder up in a map held by the engine context and, on a miss, loads it and keeps
 * the result.
 */
#include "game/Services/Data/SharedGameDatabase.h"

#include <map>
#include <memory>
#include <string>

#include "engine/core/EngineContext.h"

namespace {
struct Databases {
    // The unique_ptr keeps a database at one address as the map grows, so references from Get stay
    // good; std::less<> lets find take a string_view.
    std::map<std::string, std::unique_ptr<GameDatabase>, std::less<>> byFolder;
};
}  // namespace

const GameDatabase& SharedGameDatabase::Get(std::string_view folder) {
    // Done before the lookup, so that an empty name and the default folder share one entry.
    if (folder.empty()) folder = GameDatabase::ContentFolder;
    auto& byFolder = engine::EngineContext::Get<Databases>().byFolder;
    if (auto it = byFolder.find(folder); it != byFolder.end()) return *it->second;
    auto db = std::make_unique<GameDatabase>();
    db->LoadFromContent(folder);
    return *byFolder.emplace(std::string(folder), std::move(db)).first->second;
}
