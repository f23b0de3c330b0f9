/*
 * Decides whether a run's score may go to the leaderboard, using a per-player record kept as JSON
 * in the preferences. IsScoreReliable loads the record, applies the difficulty limit, then the
 * low-score pass or the average test, and adds the score to the history. A score that fails the
 * average test may wait as the pending best; later runs test it again and, once it passes, it is
 * reported through the manager. ReleasePendingBest clears it when that report succeeds.
 */
#include "game/Services/AchievementsLeaderboards/LeaderboardGuardian.h"

#include <algorithm>
#include <functional>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/AchievementsLeaderboards/GameServicesManager.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "tovek/Debugging/LoggerTovek.h"

using engine::PlayerPrefs;
using Tovek::Debugging::LoggerTovek;

namespace {
// The player's identifier is theirs: it is stored with their history but never written to the log.
constexpr const char* kPlayerInLog = "(the signed-in player)";
}  // namespace

// A score refused for want of an account or by the limit leaves the history untouched; any other
// is recorded, reliable or not.
bool LeaderboardGuardian::IsScoreReliable(int32_t score, int32_t difficulty) {
    if (!LoadAndVerifyAccount()) return false;
    // Difficulty 5 allows up to 150, and anything below 2 counts as 1 and allows 30. The 64-bit
    // product keeps a large difficulty from overflowing.
    const int64_t limit = 30ll * std::max(1, difficulty < 2 ? 1 : difficulty);
    if (score > limit) {
        LoggerTovek::Log("LeaderboardGuardian: New score rejected. Score/difficulty ratio violation.");
        return false;
    }
    bool reliable = false;
    // Below 500 the average is not consulted, so a player with no history can still post; 500
    // itself goes on to the average test.
    if (score < 500) {
        LoggerTovek::Log(engine::Format(
            "LeaderboardGuardian: New score {0} in safe zone pass-through. Marking it as reliable.", score));
        reliable = true;
    } else if (IsValidByAverage(score)) {
        LoggerTovek::Log(engine::Format(
            "LeaderboardGuardian: Trying average of best 3 of 100 for new score: {0}.", score));
        reliable = true;
    } else if (score > _cachedLeaderboardGuardianData.pendingBest) {
        _cachedLeaderboardGuardianData.pendingBest = score;
        LoggerTovek::Log(
            engine::Format("LeaderboardGuardian: Average check failed. New score {0} saved as new "
                           "pending best for future verification.",
                           score));
    } else {
        LoggerTovek::Log(
            engine::Format("LeaderboardGuardian: Average check failed. Pending best ({0}) is higher than "
                           "{1}. New score discarded.",
                           _cachedLeaderboardGuardianData.pendingBest, score));
    }
    // Comes after the verdict, so that the new score is not part of the average it is measured
    // against.
    UpdateHistoryOnly(score);
    return reliable;
}

bool LeaderboardGuardian::IsValidByAverage(int32_t score) {
    const std::vector<int32_t>& history = _cachedLeaderboardGuardianData.scoreHistory;
    if (history.size() < 3) {
        LoggerTovek::Log(engine::Format(
            "LeaderboardGuardian: Not enough history ({0}) for validation by average.", history.size()));
        return false;
    }
    // Sorted in a copy, because the history must stay in order of arrival: its first entry is the
    // one dropped when it grows too long.
    std::vector<int32_t> top(history);
    std::partial_sort(top.begin(), top.begin() + 3, top.end(), std::greater<>());
    const double average = (static_cast<double>(top[0]) + top[1] + top[2]) / 3.0;
    LoggerTovek::Log(engine::Format("LeaderboardGuardian: Top 3 average: {0}, history count: {1}.", average,
                                    history.size()));
    // With a best three of 450, 400 and 350 the average is 400, so 1200 passes and 1201 does not.
    if (score > 3.0 * average) {
        LoggerTovek::Log(engine::Format(
            "LeaderboardGuardian: Score {0} exceeds 3x average ({1}). Marking as invalid.", score, average));
        return false;
    }
    return true;
}

void LeaderboardGuardian::UpdateHistoryOnly(int32_t score) {
    std::vector<int32_t>& history = _cachedLeaderboardGuardianData.scoreHistory;
    history.push_back(score);
    if (history.size() > LeaderboardGuardianData::kMaxHistory) history.erase(history.begin());
    Store();
    const int32_t pending = _cachedLeaderboardGuardianData.pendingBest;
    // Zero means that nothing is pending, and a score that has only just become pending waits for
    // a later run.
    if (pending < 1 || pending == score) return;
    LoggerTovek::Log(engine::Format("LeaderboardGuardian: Trying to validate pending best {0}.", pending));
    if (IsValidByAverage(pending)) {
        LoggerTovek::Log(
            engine::Format("LeaderboardGuardian: Pending best {0} validated. Reporting it.", pending));
        // Noted before the report goes out, as ReleasePendingBest compares against it when the
        // answer comes.
        _pendingBestToBeReleased = pending;
        // Sent with verify off because the test was made just above; with it on, the call would
        // re-enter IsScoreReliable and record the score a second time.
        _gameServicesManager->ReportScore(pending, false);
    } else {
        LoggerTovek::Log(engine::Format(
            "LeaderboardGuardian: Pending best {0} not validated (yet?). Will try again next time.",
            pending));
    }
}

// Clears the pending best only if it is still the one that was sent: if 800 went out and 900 has
// become pending meanwhile, 900 stays.
void LeaderboardGuardian::ReleasePendingBest() {
    if (_pendingBestToBeReleased == 0 ||
        _pendingBestToBeReleased != _cachedLeaderboardGuardianData.pendingBest)
        return;
    LoggerTovek::Log(
        engine::Format("LeaderboardGuardian: Released pending best {0}.", _pendingBestToBeReleased));
    _cachedLeaderboardGuardianData.pendingBest = 0;
    _pendingBestToBeReleased = 0;
    Store();
}

void LeaderboardGuardian::Store() {
    PlayerPrefs::SetString(SaveKey::LeaderboardGuardianData, _cachedLeaderboardGuardianData.ToJson());
    PlayerPrefs::Save();
}

// On true, the cached record belongs to the current player; on false it is unchanged. The
// preferences are read again at every check, so a change to the cache lasts only once Store has
// written it.
bool LeaderboardGuardian::LoadAndVerifyAccount() {
    const std::string id = _gameServicesManager->GetPlayerId();
    if (id.empty() || id == "0") {
        LoggerTovek::Log(
            "LeaderboardGuardian: ID is null or zero. No account detected = guest mode = no score sent or "
            "saved to "
            "history. Exiting verification.");
        return false;
    }
    int32_t highscore = 0;
    if (auto* saver = _gameServicesManager->Saver()) highscore = saver->CurrentSavedGame().Highscore;
    const bool backfillCandidate = highscore >= 1 && highscore <= 6999;
    const bool stored = PlayerPrefs::HasKey(SaveKey::LeaderboardGuardianData);
    const std::string text = PlayerPrefs::GetString(SaveKey::LeaderboardGuardianData);
    auto fresh = [&] {
        _cachedLeaderboardGuardianData = LeaderboardGuardianData();
        _cachedLeaderboardGuardianData.platformID = id;
    };
    if (text.empty()) {
        LoggerTovek::Log(
            std::string("LeaderboardGuardian: Saved data JSON null or empty. Creating new data for player "
                        "ID ") +
            kPlayerInLog + ".");
        fresh();
        // The backfill needs the key to be absent, not merely empty. The local high score is not
        // sent at once but has to pass the average test like any pending best.
        if (backfillCandidate && !stored) {
            LoggerTovek::Log(engine::Format(
                "LeaderboardGuardian: Setting local high score {0} as pending best for backfill.",
                highscore));
            _cachedLeaderboardGuardianData.pendingBest = highscore;
        }
        return true;
    }
    std::optional<LeaderboardGuardianData> parsed = LeaderboardGuardianData::FromJson(text);
    if (!parsed) {
        // Kept aside, never silently lost, then replaced by a new record for this player.
        std::string folder = PlayerPrefs::DataFolder();
        std::string path = folder.empty() ? std::string()
                                          : engine::AtomicFile::FreeTimestampedPath(
                                                folder, "LeaderboardGuardianData.refused", ".json");
        if (!path.empty() && engine::AtomicFile::Write(path, text))
            engine::Log::Warning("LeaderboardGuardian: the stored record could not be read; it was kept in " +
                                 path + " and a new one is started.");
        else
            engine::Log::Warning(
                "LeaderboardGuardian: the stored record could not be read and a new one is started.");
        fresh();
        return true;
    }
    if (parsed->platformID.empty()) {
        LoggerTovek::Log(std::string("LeaderboardGuardian: Platform ID for saved data JSON is null or empty. "
                                     "Unexpected... Creating new data for player ID ") +
                         kPlayerInLog + ".");
        fresh();
    } else if (parsed->platformID != id) {
        LoggerTovek::Log(std::string("LeaderboardGuardian: new account detected: ") + kPlayerInLog +
                         ". Previous: (another player). Creating new data.");
        // The earlier player's record stays in the preferences until the next Store replaces it,
        // so two players' histories are not mixed.
        fresh();
    } else {
        _cachedLeaderboardGuardianData = std::move(*parsed);
    }
    return true;
}
