/*
 * Keeps a count of games and a list of reported achievements in memory, for the life of the
 * process.
 */
#include "game/InGame/PlayServices.h"

namespace {
struct Record {
    int gamesPlayed = 0;
    std::vector<std::string> achievements;
};
// The record is built on first use, so it is ready however early a caller asks.
Record& TheRecord() {
    static Record r;
    return r;
}
}  // namespace

bool PlayServices::DebugMode() { return false; }

void PlayServices::AddGamePlayed() { TheRecord().gamesPlayed++; }

void PlayServices::ReportAchievementById(std::string_view identifier) {
    // The text is copied, and an identifier reported twice is listed twice.
    TheRecord().achievements.emplace_back(identifier);
}

int PlayServices::GamesPlayed() { return TheRecord().gamesPlayed; }

const std::vector<std::string>& PlayServices::ReportedAchievements() { return TheRecord().achievements; }

void PlayServices::ClearRecord() { TheRecord() = Record{}; }
