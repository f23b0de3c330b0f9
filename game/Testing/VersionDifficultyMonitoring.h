#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/serial/FieldSerializer.h"
#include "game/Testing/JellyfishPerformancePerMinute.h"

// The difficulty file's record: the finished games of each jellyfish, the jellyfish in the order each
// first finished a game.
class VersionDifficultyMonitoring {
public:
    std::vector<JellyfishPerformancePerMinute> JellyfishesPerformancePerMinute;

    void AddNewJellyfishPerformancePerMinute(const std::string& jellyfishName, int points, int stars,
                                             float gameDurationInSeconds);
    // The first entry of that name, or null.
    const JellyfishPerformancePerMinute* Find(const std::string& jellyfishName) const;
    // Writes the record as compact JSON over the file at `path`, atomically. False, with `error` set,
    // when it could not be written; the file then holds what it held before.
    bool SaveToJSON(const std::string& path, std::string* error = nullptr) const;
    // The record as the file holds it.
    std::string ToJSON() const;

    static constexpr auto SerialFields() {
        return engine::Fields(engine::Field("JellyfishesPerformancePerMinute",
                                            &VersionDifficultyMonitoring::JellyfishesPerformancePerMinute));
    }

private:
    // Name to list position; built from the list at the first addition, not stored.
    std::unordered_map<std::string, size_t> performancePerMinuteByJellyfish;
    bool indexBuilt_ = false;
};
