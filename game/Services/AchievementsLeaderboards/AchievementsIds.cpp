/*
 * Reads the service identifiers from a JSON resource into one shared static record and hands out
 * references into it. The getters go through Loaded, which calls Load when nothing has been read
 * yet. Load fills a separate record and moves it over the shared one at the end, so references
 * handed out earlier stay valid but show the new text.
 */
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

struct Ids {
    // Set after a failed read too, so that a bad file is read and logged once rather than at every
    // lookup.
    bool loaded = false;
    std::array<std::string, AchievementNameMembers.size()> achievements;
    std::string leaderboard;
};

Ids& TheIds() {
    static Ids ids;
    return ids;
}

const Ids& Loaded() {
    if (!TheIds().loaded) AchievementsIds::Load();
    return TheIds();
}

// The "id" of the entry of `list` whose "name" is `name`; empty when there is none.
std::string IdOf(const nlohmann::json& list, std::string_view name) {
    // A list missing from the file arrives as a null JSON value and ends here with no identifier.
    if (!list.is_array()) return {};
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        auto n = entry.find("name");
        auto id = entry.find("id");
        if (n != entry.end() && n->is_string() && *n == name && id != entry.end() && id->is_string())
            return id->get<std::string>();
    }
    return {};
}

}  // namespace

const std::string& AchievementsIds::Get(AchievementName name) {
    static const std::string none;
    auto index = static_cast<size_t>(name);
    // Values -1 and 11 are the nearest ones refused; both give the empty string without causing a
    // load.
    if (static_cast<int32_t>(name) < 0 || index >= AchievementNameMembers.size()) return none;
    return Loaded().achievements[index];
}

const std::string& AchievementsIds::Leaderboard() {
    return Loaded().leaderboard;
}

bool AchievementsIds::Load(std::string_view resource) {
    Ids ids;
    ids.loaded = true;
    nlohmann::json root;
    std::string error;
    if (!engine::Resources::ReadJson(resource, root, &error) || !root.is_object()) {
        engine::Log::Errorf("AchievementsIds: cannot read the game-services identifiers ({0}).",
                            error.empty() ? std::string(resource) + " is not a JSON object" : error);
        TheIds() = std::move(ids);
        return false;
    }
    bool complete = true;
    const nlohmann::json& achievements =
        root.contains("achievements") ? root["achievements"] : nlohmann::json();
    for (const auto& member : AchievementNameMembers) {
        std::string id = IdOf(achievements, member.name);
        // The loop carries on after a gap, so one load logs all the missing names and keeps the
        // identifiers it did find.
        if (id.empty()) {
            engine::Log::Errorf("AchievementsIds: {0} has no identifier for the achievement {1}.", resource,
                                member.name);
            complete = false;
        }
        ids.achievements[static_cast<size_t>(member.value)] = std::move(id);
    }
    ids.leaderboard =
        IdOf(root.contains("leaderboards") ? root["leaderboards"] : nlohmann::json(), kLeaderboardName);
    if (ids.leaderboard.empty()) {
        engine::Log::Errorf("AchievementsIds: {0} has no identifier for the leaderboard {1}.", resource,
                            kLeaderboardName);
        complete = false;
    }
    TheIds() = std::move(ids);
    return complete;
}
