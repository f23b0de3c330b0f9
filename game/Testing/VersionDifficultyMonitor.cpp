/*
 * Listens to the hub's new-game and game-over events and turns what changed between them into one
 * entry per game. Start works out the file path before it loads an existing file or begins an
 * empty record. A new game notes the star balance and the clock; game over subtracts them from the
 * current values, adds the entry and rewrites the whole file. The record pointer stays null until
 * a load or a reset succeeds, and while it is null no game is recorded and no file is written.
 */
#include "game/Testing/VersionDifficultyMonitor.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <numeric>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/services/Clipboard.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/JellyfishManager.h"
#include "game/Services/Data/Jellyfish.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/Monitoring/NumberText.h"
#include "game/Testing/VersionDifficultyMonitoring.h"

namespace {
constexpr const char* kLog = "VersionDifficultyMonitor: ";

// Mean of the values, 0 for an empty list. The start value 0.0 makes the sum a double, so
// whole-number scores keep their fraction: 3 and 4 give 3.5.
template <typename T>
double Average(const std::vector<T>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}
// A rate that never divides by a duration of no time.
double PerDuration(double amount, double seconds, double unit) {
    // `unit` is the number of seconds the rate is given for: 30 stars in 120 seconds are 900 with
    // unit 3600 and 15 with unit 60.
    return seconds > 0.0 ? amount / seconds * unit : 0.0;
}
std::string Num(double v) {
    // Whole values as integers, others with the shortest exact text.
    if (v == static_cast<double>(static_cast<long long>(v)) && std::abs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    // Narrowed to float first, so an average such as 10/3 shows only the digits a float needs.
    return NumberText::Shortest(static_cast<float>(v));
}
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// VersionDifficultyMonitoring, and unique_ptr needs the complete type to delete it.
VersionDifficultyMonitor::VersionDifficultyMonitor() = default;
VersionDifficultyMonitor::~VersionDifficultyMonitor() = default;

void VersionDifficultyMonitor::Reflect(engine::TypeBuilder<VersionDifficultyMonitor>& t) {
    t.Field("_jellyfishManager", &VersionDifficultyMonitor::_jellyfishManager);
    t.Message("ResetMonitoring", &VersionDifficultyMonitor::ResetMonitoring);
    t.Message("LoadFromFile", &VersionDifficultyMonitor::LoadFromFile);
    // Registered through a wrapper that drops the returned text; the message still carries the
    // name of the report method.
    t.Message("PrintVersionDifficultyMonitoring", &VersionDifficultyMonitor::PrintReportMessage);
}

std::string VersionDifficultyMonitor::FileNameFor(const std::string& version) {
    std::string name = FilePrefix + version;
    // The name gets no extension. Versions "a.b" and "a_b" would share one file.
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

void VersionDifficultyMonitor::Start() {
    _gameManager = GameManager::Instance();
    if (_gameManager) {
        _gameManager->OnNewGame.Add(this, &VersionDifficultyMonitor::OnNewGame);
        _gameManager->OnGameOver.Add(this, &VersionDifficultyMonitor::OnGameOver);
        // A manager set in the scene is kept; the one on the hub's own object is only the
        // fallback.
        if (!_jellyfishManager) _jellyfishManager = _gameManager->GetComponent<JellyfishManager>();
    }
    std::string fileName = FileNameFor(engine::Application::version());
    _filePath = (std::filesystem::path(engine::Application::persistentDataPath()) / fileName).string();
    engine::Log::Info(kLog + std::string("File path is ") + fileName);
    // A write cut off by a kill leaves its temporary beside the file; nothing else will ever remove it.
    engine::AtomicFile::RemoveLeftoverTemporaries(_filePath);
    if (engine::AtomicFile::Exists(_filePath)) {
        engine::Log::Info(kLog + std::string("File exists. Loading..."));
        LoadFromFile();
    } else {
        ResetMonitoring();
    }
}

void VersionDifficultyMonitor::OnDestroy() {
    // The hub outlives its listeners only within a scene; a monitor destroyed first must not stay on it.
    if (!_gameManager) return;
    _gameManager->OnNewGame.Remove(this, &VersionDifficultyMonitor::OnNewGame);
    _gameManager->OnGameOver.Remove(this, &VersionDifficultyMonitor::OnGameOver);
}

// Replaces the whole object, so a pointer taken earlier from Record() dangles afterwards.
void VersionDifficultyMonitor::ResetMonitoring() {
    _versionDifficultyMonitoring = std::make_unique<VersionDifficultyMonitoring>();
}

// Moves the file out of the way and then begins an empty record. The reset comes last because a
// record that is not null lets the next game over write to _filePath.
void VersionDifficultyMonitor::SetAside(const std::string& why) {
    engine::Log::Error(kLog + why);
    std::filesystem::path p(_filePath);
    // The new name is sought in the file's own folder and built from its name, ".damaged" and a
    // timestamp, so files set aside earlier are kept too.
    std::string aside = engine::AtomicFile::FreeTimestampedPath(p.parent_path().string(),
                                                                p.filename().string() + ".damaged", "");
    std::string error;
    if (!engine::AtomicFile::MoveAside(_filePath, aside, &error)) {
        // Left where it is and nothing recorded, rather than writing over what could not be kept.
        engine::Log::Error(kLog + error);
        return;
    }
    engine::Log::Warning(kLog + std::string("The damaged file was set aside as ") + aside +
                         "; starting afresh.");
    ResetMonitoring();
}

// Parses into a separate object and swaps it in only after the last check, so a bad file never
// leaves a half-filled record in use. The checks run from coarse to fine: the file can be read and
// is within MaxFileBytes, its text parses, the parser reports no issues, and the games of each
// entry line up.
void VersionDifficultyMonitor::LoadFromFile() {
    std::string text, error;
    switch (engine::AtomicFile::Read(_filePath, text, MaxFileBytes, &error)) {
        case engine::AtomicFile::ReadResult::Ok:
            break;
        case engine::AtomicFile::ReadResult::TooLarge:
            return SetAside("the file " + _filePath + " is larger than the monitor reads");
        // These results say nothing about the contents, so the file stays where it is and the
        // record is left untouched.
        case engine::AtomicFile::ReadResult::Missing:
        case engine::AtomicFile::ReadResult::NotRegular:
        case engine::AtomicFile::ReadResult::Failed:
            engine::Log::Error(kLog + _filePath + ": " +
                               (error.empty() ? std::string("cannot be read") : error));
            return;
    }
    engine::Log::Info(kLog + std::string("Loading JSON string is ") + text);
    auto loaded = std::make_unique<VersionDifficultyMonitoring>();
    engine::SerialReport report;
    if (!engine::FieldSerializer::FromText(text, *loaded, &error, &report))
        return SetAside("the file does not hold a record (" + error + ")");
    // front() relies on the report holding at least one issue whenever it is not clean.
    if (!report.Clean()) return SetAside("the record is damaged: " + report.issues.front());
    for (const auto& entry : loaded->JellyfishesPerformancePerMinute)
        if (!entry.Consistent()) return SetAside("the games of '" + entry.JellyfishName + "' do not line up");
    _versionDifficultyMonitoring = std::move(loaded);
}

// Takes the two baselines that OnGameOver subtracts. They hold for one game at a time, since the
// next new game overwrites them.
void VersionDifficultyMonitor::OnNewGame() {
    _starCountAtNewGame = Wallet::Stars();
    _newGameStartTime = engine::Time::time();
}

void VersionDifficultyMonitor::OnGameOver() {
    if (!_gameManager) return;
    int points = _gameManager->curScore;
    float duration = engine::Time::time() - _newGameStartTime;
    // The net change of the balance: 120 stars at the start and 150 at the end count as 30. Stars
    // spent during the game lower the figure and can make it negative.
    int stars = Wallet::Stars() - _starCountAtNewGame;
    const Jellyfish* played = _jellyfishManager ? _jellyfishManager->selectedJellyfish : nullptr;
    // With no jellyfish selected, the game is kept under the empty name.
    std::string name = played ? played->name : std::string();
    SaveNewPointsAndStarsPerMinute(name, points, stars, duration);
    // Printed after the save so that the averages include the game just finished.
    PrintStarsPerHourForJellyfish(name);
}

// Adds one game in memory and writes the whole record out again. A failed write is only logged:
// the entry stays in the record and reaches the file with the next write that succeeds.
void VersionDifficultyMonitor::SaveNewPointsAndStarsPerMinute(const std::string& jellyfishName, int points,
                                                              int stars, float duration) {
    if (!_versionDifficultyMonitoring) return;
    engine::Log::Infof("VersionDifficultyMonitor: Saving for {0}, points {1}, stars {2}, duration {3}.",
                       jellyfishName, points, stars, duration);
    _versionDifficultyMonitoring->AddNewJellyfishPerformancePerMinute(jellyfishName, points, stars, duration);
    std::string error;
    if (_versionDifficultyMonitoring->SaveToJSON(_filePath, &error))
        engine::Log::Info(kLog + std::string("Saving to file ") + _filePath + " the following JSON string " +
                          _versionDifficultyMonitoring->ToJSON());
    else
        engine::Log::Error(kLog + error);
}

void VersionDifficultyMonitor::PrintStarsPerHourForJellyfish(const std::string& jellyfishName) const {
    if (!_versionDifficultyMonitoring) {
        engine::Log::Warning(kLog + std::string("No monitoring data available."));
        return;
    }
    const JellyfishPerformancePerMinute* entry = _versionDifficultyMonitoring->Find(jellyfishName);
    if (!entry) {
        engine::Log::Warning(kLog + std::string("No data found for jellyfish '") + jellyfishName + "'.");
        return;
    }
    // The hourly rate divides total stars by total time, so long games weigh more. 10 stars in 60
    // s and 10 in 180 s make 20 stars in 240 s, or 300 an hour, whereas the mean of the two games'
    // own rates would be 400.
    double n = static_cast<double>(entry->GameCount());
    double S = std::accumulate(entry->StarsPerGame.begin(), entry->StarsPerGame.end(), 0.0);
    double D = std::accumulate(entry->DurationPerGame.begin(), entry->DurationPerGame.end(), 0.0);
    engine::Log::Info(engine::Format("VersionDifficultyMonitor: {0} - Average Stars Per Hour: {1} ",
                                     jellyfishName, NumberText::Fixed(PerDuration(S, D, 3600.0), 2)) +
                      engine::Format("(based on {0} games, avg {1} stars in {2}s)", entry->GameCount(),
                                     NumberText::Fixed(n > 0 ? S / n : 0.0, 2),
                                     NumberText::Fixed(n > 0 ? D / n : 0.0, 2)));
}

std::string VersionDifficultyMonitor::PrintVersionDifficultyMonitoring() {
    std::string report = "VersionDifficultyMonitoring:";
    if (_versionDifficultyMonitoring) {
        for (const auto& e : _versionDifficultyMonitoring->JellyfishesPerformancePerMinute) {
            // minmax_element returns the end iterator for an empty list, and reading through it is
            // undefined, so entries without games are left out. The same reads need all three
            // lists of an entry to be filled alike, which LoadFromFile checks for loaded records.
            if (e.GameCount() == 0) continue;
            auto [pMin, pMax] = std::minmax_element(e.PointsPerGame.begin(), e.PointsPerGame.end());
            auto [sMin, sMax] = std::minmax_element(e.StarsPerGame.begin(), e.StarsPerGame.end());
            auto [dMin, dMax] = std::minmax_element(e.DurationPerGame.begin(), e.DurationPerGame.end());
            double points = Average(e.PointsPerGame), stars = Average(e.StarsPerGame);
            double duration = Average(e.DurationPerGame);
            report += engine::Format("\n\n- {0} ({1} entries):", e.JellyfishName, e.GameCount());
            report += engine::Format("\nAverage score: {0} (min: {1} max: {2})", Num(points), *pMin, *pMax);
            report += engine::Format("\nAverage stars: {0} (min: {1} max: {2})", Num(stars), *sMin, *sMax);
            report += engine::Format("\nAverage game duration (s) {0} (min: {1} max: {2})", Num(duration),
                                     NumberText::Shortest(*dMin), NumberText::Shortest(*dMax));
            // Dividing the two averages equals dividing the totals, as both cover the same number
            // of games: 300 points on average in 90 s give 200 points/minute.
            report += engine::Format("\n{0} points/minute", Num(PerDuration(points, duration, 60.0)));
            report += engine::Format("\n{0} stars/minute", Num(PerDuration(stars, duration, 60.0)));
        }
    }
    // Runs without a record too; the heading alone then replaces what the clipboard held.
    engine::Clipboard::SetText(report);
    engine::Log::Info(report);
    return report;
}
