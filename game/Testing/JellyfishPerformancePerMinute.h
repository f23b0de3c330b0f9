/*
 * Keeps points, stars and durations as three parallel lists, which the constructor starts with one
 * game and AddNewValues lengthens together. The lists are public and serialized as separate
 * fields, so Consistent is there to tell whether their lengths still match.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/serial/FieldSerializer.h"

// The finished games of one jellyfish in the difficulty file: position k of each list is one game, in the
// order the games ended.
struct JellyfishPerformancePerMinute {
    std::string JellyfishName;
    std::vector<int> PointsPerGame;
    std::vector<int> StarsPerGame;
    std::vector<float> DurationPerGame;

    JellyfishPerformancePerMinute() = default;
    JellyfishPerformancePerMinute(std::string jellyfishName, int points, int stars, float durationPerGame)
        : JellyfishName(std::move(jellyfishName)),
          PointsPerGame{points},
          StarsPerGame{stars},
          DurationPerGame{durationPerGame} {}

    // All three lists have to grow in the same call, since a game is known only by its position.
    void AddNewValues(int points, int stars, float gameDuration) {
        PointsPerGame.push_back(points);
        StarsPerGame.push_back(stars);
        DurationPerGame.push_back(gameDuration);
    }
    // Counts the points list alone, so it stands for whole games only while Consistent() is true.
    size_t GameCount() const { return PointsPerGame.size(); }
    // Lengths of 3, 3 and 2 give false; three empty lists give true.
    bool Consistent() const {
        return StarsPerGame.size() == PointsPerGame.size() && DurationPerGame.size() == PointsPerGame.size();
    }

    static constexpr auto SerialFields() {
        return engine::Fields(
            engine::Field("JellyfishName", &JellyfishPerformancePerMinute::JellyfishName),
            engine::Field("PointsPerGame", &JellyfishPerformancePerMinute::PointsPerGame),
            engine::Field("StarsPerGame", &JellyfishPerformancePerMinute::StarsPerGame),
            engine::Field("DurationPerGame", &JellyfishPerformancePerMinute::DurationPerGame));
    }
};
