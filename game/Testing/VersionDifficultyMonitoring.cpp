/*
 * Keeps the games in a list of entries, with a map from name to list position that speeds up
 * additions. Find scans the list instead, so it also works on a record just loaded, before the map
 * exists. Saving turns the list into JSON text and hands it to an atomic file write.
 */
#include "game/Testing/VersionDifficultyMonitoring.h"

#include "engine/prefs/AtomicFile.h"

void VersionDifficultyMonitoring::AddNewJellyfishPerformancePerMinute(const std::string& jellyfishName,
                                                                      int points, int stars,
                                                                      float gameDurationInSeconds) {
    // Once built, the map is updated only in this method; removing or reordering entries through
    // the public list would leave its positions wrong.
    if (!indexBuilt_) {
        performancePerMinuteByJellyfish.clear();
        // emplace keeps the first position of a repeated name, which is also the entry Find
        // returns.
        for (size_t i = 0; i < JellyfishesPerformancePerMinute.size(); ++i)
            performancePerMinuteByJellyfish.emplace(JellyfishesPerformancePerMinute[i].JellyfishName, i);
        indexBuilt_ = true;
    }
    auto it = performancePerMinuteByJellyfish.find(jellyfishName);
    if (it != performancePerMinuteByJellyfish.end()) {
        JellyfishesPerformancePerMinute[it->second].AddNewValues(points, stars, gameDurationInSeconds);
        return;
    }
    JellyfishesPerformancePerMinute.emplace_back(jellyfishName, points, stars, gameDurationInSeconds);
    // A position stays valid when the vector grows and moves its entries; a pointer would not.
    performancePerMinuteByJellyfish.emplace(jellyfishName, JellyfishesPerformancePerMinute.size() - 1);
}

const JellyfishPerformancePerMinute* VersionDifficultyMonitoring::Find(
    const std::string& jellyfishName) const {
    for (const auto& entry : JellyfishesPerformancePerMinute)
        if (entry.JellyfishName == jellyfishName) return &entry;
    return nullptr;
}

std::string VersionDifficultyMonitoring::ToJSON() const {
    return engine::FieldSerializer::ToText(*this);
}

bool VersionDifficultyMonitoring::SaveToJSON(const std::string& path, std::string* error) const {
    return engine::AtomicFile::Write(path, ToJSON(), error);
}
