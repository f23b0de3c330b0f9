/*
 * Simulates a game-services account on the local disk and answers its requests through callbacks
 * some frames after the call. A request first goes through EnsureActive, which reads the
 * configuration and the stored files, then leaves a Pending in the queue; DeliverDueAnswers counts
 * frames down and runs the answers in queue order. Sign-in, achievement and score requests do
 * their work at delivery, while opening, reading and committing a saved game touch the disk at the
 * call and queue just the result. Everything works on one State from EngineContext, and scripted
 * outcomes are consumed when the request is made.
 */
#include "engine/services/GameServices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/services/GameServicesPump.h"

namespace engine {

namespace {

using json = nlohmann::json;
// Sizes the per-operation arrays, so Count has to stay the last enumerator and the values before
// it contiguous from 0.
constexpr size_t kOperationCount = static_cast<size_t>(GameServicesOperation::Count);
// 64 MiB, the read limit for the JSON state files; saved games have their own, smaller limit,
// kMaxSavedGameBytes.
constexpr size_t kMaxFileBytes = 64u << 20;

// One player's raw progress in one achievement. `completed` is stored separately because an
// achievement with totalSteps 0 unlocks without ever having steps.
struct Progress {
    int steps = 0;
    bool completed = false;
};

// A queued answer. The closure owns copies of the request's arguments, since the caller's string
// views may be gone by the time it runs.
struct Pending {
    GameServicesOperation operation;
    // For opening, reading and committing a saved game this is already the final status, because
    // those requests are decided before they are queued.
    GameServicesStatus forced;  // a scripted failure, or Success to let the request decide
    // At least 1 when queued; each delivery pass takes one off and the answer runs when it reaches
    // 0.
    int framesLeft;
    std::function<void(GameServicesStatus forced)> answer;
};

// One of the stored files. `blocked`: it was damaged and could not be set aside, so it is never written.
struct StoredFile {
    const char* name;
    bool blocked = false;
};

// All mutable state of the service. The defaults here are also what Reset returns to, so a new
// field needs an initial value that means "nothing loaded yet".
struct State {
    // Set even when loading the configuration fails, so a missing file is reported once and not
    // again at every request.
    bool configured = false;
    bool loaded = false;
    std::string folder;
    std::vector<AchievementDefinition> achievements;
    std::vector<std::string> leaderboards;

    std::string playerId = GameServices::kDefaultPlayerId;
    // Survives a restart through account.json, whereas `signedIn` lives in memory and starts false
    // in each run.
    bool remembered = false;  // a silent sign-in succeeds
    bool signedIn = false;
    // Keyed by player first, so switching accounts with SignOut leaves the earlier player's
    // progress in place.
    std::map<std::string, std::map<std::string, Progress>> progress;  // player -> achievement -> progress
    std::map<std::string, std::vector<LeaderboardEntry>> scores;      // leaderboard -> every report
    StoredFile accountFile{"account.json"};
    StoredFile achievementsFile{"achievements.json"};
    StoredFile leaderboardsFile{"leaderboards.json"};
    StoredFile savedGamesFile{"saved_games.json"};  // descriptions of the saved-game files
    // Keyed by file name alone: unlike progress, saved games and their descriptions are shared by
    // all the players of this folder.
    std::map<std::string, std::string> savedGameDescriptions;
    std::map<std::string, std::deque<std::string>> scriptedConflicts;

    // Indexed by the operation's numeric value. An entry here is used once and takes precedence
    // over `defaults`, which stays in force.
    std::array<std::deque<GameServicesOutcome>, kOperationCount> scripted;
    std::array<GameServicesOutcome, kOperationCount> defaults{};
    std::vector<Pending> queue;
    // Counts calls of Reset, and lets DeliverDueAnswers notice that a callback has replaced the
    // state under it.
    uint64_t resets = 0;
    bool debugLog = false;
};

State& S() {
    return EngineContext::Get<State>();
}

// Needs the folder that EnsureActive sets; before that it is empty and the path would start at the
// file system's root.
std::string PathOf(const StoredFile& f) {
    return S().folder + "/" + f.name;
}

void Debug(const std::string& line) {
    if (S().debugLog) Log::Info("GameServices: " + line);
}

// --- Stored files ---

// Reads one stored file through `parse` (false, or a JSON type error, when the content is not what this
// file holds); false when it is absent or damaged, a damaged file being set aside and reported.
template <typename Parse>
bool ReadStored(StoredFile& file, Parse parse) {
    std::string path = PathOf(file), text, error;
    // What a write cut short by a crash left behind (the folder is this copy's alone while it runs).
    AtomicFile::RemoveLeftoverTemporaries(path);
    AtomicFile::ReadResult r = AtomicFile::Read(path, text, kMaxFileBytes, &error);
    // An absent file is the normal first run, so it is neither logged nor set aside.
    if (r == AtomicFile::ReadResult::Missing) return false;
    std::string reason;
    if (r != AtomicFile::ReadResult::Ok) {
        reason = error.empty() ? "it cannot be read" : error;
    } else {
        // Syntax errors come back as a discarded value here; wrong types and missing keys inside
        // `parse` do throw, and the try block below turns them into a reason.
        json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded() || !root.is_object()) {
            reason = "it is not a JSON object";
        } else {
            try {
                // The callbacks build their result in locals and store it in State as their last
                // step, so content that fails halfway leaves the defaults untouched.
                if (parse(root)) return true;
                reason = "it holds no player";
            } catch (const json::exception& e) {
                reason = e.what();
            }
        }
    }
    // Takes the first free number so that earlier damaged copies are kept: with
    // account.json.damaged-1 present, the next one becomes account.json.damaged-2.
    std::string aside;
    for (int n = 1;; ++n) {
        aside = S().folder + "/" + file.name + ".damaged-" + std::to_string(n);
        if (!AtomicFile::Exists(aside)) break;
    }
    std::string moveError;
    // After a Failed read the content was never examined and may be intact, so the file is not
    // moved. It is blocked instead, as is one that could not be moved, because the next store
    // would otherwise replace it with the nearly empty state in memory.
    if (r != AtomicFile::ReadResult::Failed && AtomicFile::MoveAside(path, aside, &moveError)) {
        Log::Errorf("GameServices: {0} is damaged ({1}); it was kept as {2} and starts empty.", path, reason,
                    aside);
    } else {
        file.blocked = true;
        Log::Errorf("GameServices: {0} is damaged ({1}) and was left as it is; changes to it are not stored.",
                    path, reason);
    }
    return false;
}

// Rewrites the whole file from memory. That is why a failed write loses nothing while the program
// runs: the next store of the same file includes the earlier change.
void WriteStored(StoredFile& file, const json& root) {
    if (file.blocked) return;
    std::error_code ec;
    // The error code is there to keep this call from throwing and is not examined; if the folder
    // could not be made, the write below fails and is logged.
    std::filesystem::create_directories(S().folder, ec);
    std::string error;
    if (!AtomicFile::Write(PathOf(file), root.dump(2) + "\n", &error))
        Log::Errorf("GameServices: cannot write {0} ({1}); the change is kept until the next one.",
                    PathOf(file), error);
}

// The JSON member "signedIn" holds `remembered`, not the session's `signedIn`: it says whether a
// silent sign-in may succeed in the next run.
void StoreAccount() {
    WriteStored(S().accountFile, json{{"playerId", S().playerId}, {"signedIn", S().remembered}});
}

void StoreAchievements() {
    // Starts as an object because an untouched json value is null, which would be written as
    // "null" and rejected by ReadStored as damaged. Players with no achievement entries add no
    // member, since root[player] is created in the inner loop.
    json root = json::object();
    for (auto& [player, achievements] : S().progress)
        for (auto& [id, p] : achievements)
            root[player][id] = {{"steps", p.steps}, {"completed", p.completed}};
    WriteStored(S().achievementsFile, root);
}

// Writes each leaderboard as an array in the order of the reports, the order in which LoadStored
// rebuilds it.
void StoreLeaderboards() {
    json root = json::object();
    for (auto& [id, entries] : S().scores) {
        json list = json::array();
        for (auto& e : entries) list.push_back({{"playerId", e.playerId}, {"score", e.score}});
        root[id] = std::move(list);
    }
    WriteStored(S().leaderboardsFile, root);
}

// Loads the four files independently: damage in one leaves its part at the defaults and does not
// stop the others.
void LoadStored() {
    State& s = S();
    ReadStored(s.accountFile, [&](const json& root) {
        // Both members are read before either is assigned, so a wrong type in the second cannot
        // leave a new player id with an old `remembered` flag.
        std::string id = root.at("playerId").get<std::string>();
        bool remembered = root.at("signedIn").get<bool>();
        // kNoPlayerId means "signed out" to callers of PlayerId, so an account stored under it, or
        // under an empty id, is treated as damaged.
        if (id.empty() || id == GameServices::kNoPlayerId) return false;
        s.playerId = id;
        s.remembered = remembered;
        return true;
    });
    ReadStored(s.achievementsFile, [&](const json& root) {
        std::map<std::string, std::map<std::string, Progress>> progress;
        // A negative step count is raised to 0, while a missing or wrongly typed member throws and
        // rejects the whole file.
        for (auto& [player, achievements] : root.items())
            for (auto& [id, p] : achievements.items())
                progress[player][id] =
                    Progress{std::max(0, p.at("steps").get<int>()), p.at("completed").get<bool>()};
        s.progress = std::move(progress);
        return true;
    });
    ReadStored(s.savedGamesFile, [&](const json& root) {
        std::map<std::string, std::string> descriptions;
        // An entry with an unusable name is skipped without rejecting the file, because no saved
        // game can be opened under that name.
        for (auto& [name, description] : root.items())
            if (GameServices::IsValidSavedGameName(name)) descriptions[name] = description.get<std::string>();
        s.savedGameDescriptions = std::move(descriptions);
        return true;
    });
    ReadStored(s.leaderboardsFile, [&](const json& root) {
        std::map<std::string, std::vector<LeaderboardEntry>> scores;
        for (auto& [id, list] : root.items())
            for (auto& e : list)
                scores[id].push_back({e.at("playerId").get<std::string>(), e.at("score").get<int64_t>()});
        s.scores = std::move(scores);
        return true;
    });
}

// Must run before anything that uses the folder or the stored state. Configuration and stored
// files have separate flags because Configure can supply the first without the second having been
// loaded.
void EnsureActive() {
    State& s = S();
    if (!s.configured) GameServices::LoadConfiguration();
    if (s.loaded) return;
    s.loaded = true;
    // The folder has to be set before LoadStored, which builds its paths from it.
    s.folder = Application::persistentDataPath() + "/" + GameServices::kFolderName;
    LoadStored();
}

// The pointer leads into State's vector and is valid until the next LoadConfiguration, Configure
// or Reset, so it must not be kept across a user callback.
const AchievementDefinition* FindAchievement(const std::string& id) {
    for (auto& a : S().achievements)
        if (a.id == id) return &a;
    return nullptr;
}

bool HasLeaderboard(const std::string& id) {
    return std::find(S().leaderboards.begin(), S().leaderboards.end(), id) != S().leaderboards.end();
}

// Turns stored progress into the public form. With totalSteps 8 and 3 steps it gives 37.5 percent;
// with totalSteps 0 there is no partial progress, so the result is 0 or 100 and currentSteps is
// reported as 0.
AchievementState StateOf(const AchievementDefinition& def, const Progress& p) {
    AchievementState a;
    a.id = def.id;
    a.completed = p.completed;
    a.totalSteps = def.totalSteps;
    a.currentSteps = def.totalSteps > 0 ? p.steps : 0;
    a.percentCompleted = def.totalSteps > 0 ? 100.0 * p.steps / def.totalSteps : (p.completed ? 100.0 : 0.0);
    return a;
}

// Removes the scripted outcome it returns, so it must be called exactly once per request; a second
// call would use up the outcome meant for the following one.
GameServicesOutcome NextOutcome(GameServicesOperation operation) {
    State& s = S();
    size_t op = static_cast<size_t>(operation);
    GameServicesOutcome outcome = s.defaults[op];
    if (!s.scripted[op].empty()) {
        outcome = s.scripted[op].front();
        s.scripted[op].pop_front();
    }
    return outcome;
}

void Push(GameServicesOperation operation, GameServicesOutcome outcome,
          std::function<void(GameServicesStatus)> answer) {
    // The added 1 keeps an answer out of the call itself: delay 0 gives framesLeft 1, due at the
    // next delivery, and delay 2 gives 3, due at the third. A negative delay counts as 0.
    S().queue.push_back(
        Pending{operation, outcome.status, 1 + std::max(0, outcome.delayFrames), std::move(answer)});
    // Gives the current world a pump on demand, so games need not register one. Without a world
    // the answer stays queued until something calls DeliverDueAnswers.
    if (World* w = World::Current(); w && !w->FindSystem<GameServicesPump>()) w->System<GameServicesPump>();
}

// The request's answer waits for the next frame (plus any scripted delay); a scripted failure replaces
// whatever the request would have answered.
void Enqueue(GameServicesOperation operation, std::function<void(GameServicesStatus)> answer) {
    Push(operation, NextOutcome(operation), std::move(answer));
}

// The status of a request that needs a signed-in player, before its own checks.
GameServicesStatus Precheck(GameServicesStatus forced) {
    // A scripted failure wins over the sign-in check, so a test can get a NetworkError even with
    // no player signed in.
    if (forced != GameServicesStatus::Success) return forced;
    return S().signedIn ? GameServicesStatus::Success : GameServicesStatus::SignInRequired;
}

// Never with the player's identifier: it does not belong in logs.
void Answer(GameServicesOperation operation, const std::string& what, GameServicesStatus status) {
    // Writes the debug line for an answer. It runs before the user's callback, so the log shows
    // the answer ahead of whatever the callback requests next.
    Debug(std::string(GameServicesOperationName(operation)) + (what.empty() ? "" : " " + what) + ": " +
          GameServicesStatusName(status));
}

// The name is joined to the path unchanged, so callers first check it with IsValidSavedGameName,
// which keeps the result inside the saved-games folder.
std::string SavedGamePath(const std::string& name) {
    return S().folder + "/" + GameServices::kSavedGamesFolder + "/" + name;
}

void StoreSavedGameDescriptions() {
    json root = json::object();
    for (auto& [name, description] : S().savedGameDescriptions) root[name] = description;
    WriteStored(S().savedGamesFile, root);
}

}  // namespace

const char* GameServicesStatusName(GameServicesStatus status) {
    switch (status) {
        case GameServicesStatus::Success:
            return "Success";
        case GameServicesStatus::Canceled:
            return "Canceled";
        case GameServicesStatus::SignInRequired:
            return "SignInRequired";
        case GameServicesStatus::NetworkError:
            return "NetworkError";
        case GameServicesStatus::Timeout:
            return "Timeout";
        case GameServicesStatus::InternalError:
            return "InternalError";
        case GameServicesStatus::InvalidArgument:
            return "InvalidArgument";
    }
    // Reached by a value outside the enumeration, such as one made by a cast. With no default
    // label in the switch, compilers can warn about an enumerator that was added but not handled.
    return "Unknown";
}

const char* GameServicesOperationName(GameServicesOperation operation) {
    switch (operation) {
        case GameServicesOperation::SignInSilently:
            return "SignInSilently";
        case GameServicesOperation::SignInInteractively:
            return "SignInInteractively";
        case GameServicesOperation::ReportProgress:
            return "ReportProgress";
        case GameServicesOperation::IncrementAchievement:
            return "IncrementAchievement";
        case GameServicesOperation::LoadAchievements:
            return "LoadAchievements";
        case GameServicesOperation::ReportScore:
            return "ReportScore";
        case GameServicesOperation::OpenSavedGame:
            return "OpenSavedGame";
        case GameServicesOperation::ReadSavedGame:
            return "ReadSavedGame";
        case GameServicesOperation::CommitSavedGame:
            return "CommitSavedGame";
        case GameServicesOperation::ShowSavedGamesUI:
            return "ShowSavedGamesUI";
        case GameServicesOperation::Count:
            break;
    }
    return "Unknown";
}

// Clears both lists first, so a failed load leaves nothing from an earlier configuration. A false
// result can still leave usable entries: malformed items are dropped one by one and the valid ones
// kept.
bool GameServices::LoadConfiguration(std::string_view resource) {
    State& s = S();
    s.configured = true;
    s.achievements.clear();
    s.leaderboards.clear();
    json root;
    std::string error;
    if (!Resources::ReadJson(resource, root, &error)) {
        Log::Errorf("GameServices: no configuration ({0}); there are no achievements and no leaderboards.",
                    error);
        return false;
    }
    bool ok = root.is_object();
    // Stands for a list the file does not mention, making an absent list an empty one and not an
    // error. It must outlive the two references below, which may bind to it.
    const json none = json::array();
    const json& achievements = ok && root.contains("achievements") ? root["achievements"] : none;
    const json& leaderboards = ok && root.contains("leaderboards") ? root["leaderboards"] : none;
    ok = ok && achievements.is_array() && leaderboards.is_array();
    if (ok) {
        for (const json& a : achievements) {
            const json* id = a.is_object() && a.contains("id") ? &a["id"] : nullptr;
            // An absent totalSteps becomes 0, the all-at-once kind. An entry that is not an object
            // yields null, which fails the integer test below.
            const json steps = a.is_object() ? a.value("totalSteps", json(0)) : json();
            // The order matters: type checks come before the conversions that would throw, and the
            // range is tested as 64-bit so that the later cast to int cannot lose anything. A
            // totalSteps of 2.5 or -1 is refused.
            if (!id || !id->is_string() || id->get<std::string>().empty() || !steps.is_number_integer() ||
                steps.get<int64_t>() < 0 || steps.get<int64_t>() > 1000000000) {
                Log::Errorf(
                    "GameServices: {0}: the achievement {1} is not an id with a whole totalSteps from 0; "
                    "it is left out.",
                    resource, a.dump());
                ok = false;
                continue;
            }
            s.achievements.push_back({id->get<std::string>(), static_cast<int>(steps.get<int64_t>())});
        }
        for (const json& l : leaderboards) {
            if (l.is_object() && l.contains("id") && l["id"].is_string() &&
                !l["id"].get<std::string>().empty()) {
                s.leaderboards.push_back(l["id"].get<std::string>());
            } else {
                Log::Errorf("GameServices: {0}: the leaderboard {1} has no id; it is left out.", resource,
                            l.dump());
                ok = false;
            }
        }
    } else {
        Log::Errorf("GameServices: {0} does not hold \"achievements\" and \"leaderboards\" lists.", resource);
    }
    return ok;
}

// Marks the service as configured, so EnsureActive will not read the content file over these
// lists. The entries are taken as given, without the checks LoadConfiguration makes.
void GameServices::Configure(std::vector<AchievementDefinition> achievements,
                             std::vector<std::string> leaderboards) {
    State& s = S();
    s.configured = true;
    s.achievements = std::move(achievements);
    s.leaderboards = std::move(leaderboards);
}

void GameServices::Activate() {
    EnsureActive();
}

void GameServices::SetDebugLogEnabled(bool enabled) {
    S().debugLog = enabled;
}
bool GameServices::DebugLogEnabled() {
    return S().debugLog;
}

void GameServices::SignInSilently(StatusCallback callback) {
    EnsureActive();
    Debug("SignInSilently requested");
    // The outcome is decided at delivery, not here: if an interactive sign-in queued earlier is
    // answered in the same pass, it has already set `remembered` and this one succeeds.
    Enqueue(GameServicesOperation::SignInSilently,
            [callback = std::move(callback)](GameServicesStatus forced) {
                State& s = S();
                GameServicesStatus status = forced;
                if (status == GameServicesStatus::Success && !s.remembered)
                    status = GameServicesStatus::SignInRequired;
                // A failure leaves `signedIn` as it was, so a failed silent sign-in does not sign
                // out the current player.
                if (status == GameServicesStatus::Success) s.signedIn = true;
                Answer(GameServicesOperation::SignInSilently, "", status);
                if (callback) callback(status);
            });
}

void GameServices::SignInInteractively(StatusCallback callback) {
    EnsureActive();
    Debug("SignInInteractively requested");
    Enqueue(GameServicesOperation::SignInInteractively,
            [callback = std::move(callback)](GameServicesStatus forced) {
                State& s = S();
                if (forced == GameServicesStatus::Success) {
                    s.signedIn = true;
                    // The account file is written just when the flag changes; a repeated sign-in
                    // of a remembered player costs no disk write.
                    if (!s.remembered) {
                        s.remembered = true;
                        StoreAccount();
                    }
                }
                Answer(GameServicesOperation::SignInInteractively, "", forced);
                if (callback) callback(forced);
            });
}

bool GameServices::IsSignedIn() {
    EnsureActive();
    return S().signedIn;
}

// The stored id remains in State after signing out, which is why the session flag is checked here
// before it is returned.
std::string GameServices::PlayerId() {
    EnsureActive();
    return S().signedIn ? S().playerId : kNoPlayerId;
}

void GameServices::ReportProgress(std::string_view achievementId, double percent, ResultCallback callback) {
    EnsureActive();
    std::string id(achievementId);
    Debug(Format("ReportProgress {0} {1}% requested", id, percent));
    // Sign-in, achievement and percent are all checked at delivery, against the player and
    // configuration current at that moment.
    Enqueue(GameServicesOperation::ReportProgress, [id, percent, callback = std::move(callback)](
                                                       GameServicesStatus forced) {
        State& s = S();
        GameServicesStatus status = Precheck(forced);
        const AchievementDefinition* def = FindAchievement(id);
        // isfinite is needed because NaN would pass the comparison with 0. Values above 100 are
        // accepted and treated as 100.
        if (status == GameServicesStatus::Success && (!def || !std::isfinite(percent) || percent < 0.0))
            status = GameServicesStatus::InvalidArgument;
        if (status == GameServicesStatus::Success) {
            Progress& p = s.progress[s.playerId][id];
            Progress before = p;
            if (def->totalSteps > 0) {
                // Converts percent to whole steps, rounding down: 40 percent of 8 is 3.2, so 3
                // steps, and a player already at 5 stays at 5. The small addition makes up for
                // floating-point error, so a share of 2.9999999999 counts as 3.
                double share = std::min(percent, 100.0) * def->totalSteps / 100.0;
                p.steps = std::max(p.steps, static_cast<int>(std::floor(share + 1e-9)));
                p.completed = p.completed || p.steps >= def->totalSteps;
            } else if (percent >= 100.0) {
                p.completed = true;
            }
            // Repeating an old or lower percentage changes nothing and skips the write, yet is
            // still answered as a success.
            if (p.steps != before.steps || p.completed != before.completed) StoreAchievements();
        }
        Answer(GameServicesOperation::ReportProgress, id, status);
        if (callback) callback(status == GameServicesStatus::Success);
    });
}

void GameServices::IncrementAchievement(std::string_view achievementId, int steps, ResultCallback callback) {
    EnsureActive();
    std::string id(achievementId);
    Debug(Format("IncrementAchievement {0} by {1} requested", id, steps));
    Enqueue(GameServicesOperation::IncrementAchievement,
            [id, steps, callback = std::move(callback)](GameServicesStatus forced) {
                State& s = S();
                GameServicesStatus status = Precheck(forced);
                const AchievementDefinition* def = FindAchievement(id);
                // An achievement with totalSteps 0 has no steps to add to, so it is refused here
                // and can be unlocked through ReportProgress instead.
                if (status == GameServicesStatus::Success && (!def || def->totalSteps <= 0 || steps < 1))
                    status = GameServicesStatus::InvalidArgument;
                if (status == GameServicesStatus::Success) {
                    Progress& p = s.progress[s.playerId][id];
                    // The sum is made in 64 bits because a large `steps` could overflow int. It is
                    // then capped: 7 steps plus 5 with a total of 10 gives 10.
                    int reached = static_cast<int>(
                        std::min<int64_t>(def->totalSteps, static_cast<int64_t>(p.steps) + steps));
                    // The second condition covers a record whose steps already stand at the total
                    // while `completed` is false, as a stored file may hold it; the steps do not
                    // change, but the unlock must still be recorded.
                    if (reached != p.steps || (reached >= def->totalSteps && !p.completed)) {
                        p.steps = reached;
                        p.completed = p.completed || reached >= def->totalSteps;
                        StoreAchievements();
                    }
                }
                Answer(GameServicesOperation::IncrementAchievement, id, status);
                if (callback) callback(status == GameServicesStatus::Success);
            });
}

void GameServices::LoadAchievements(AchievementsCallback callback) {
    EnsureActive();
    Debug("LoadAchievements requested");
    Enqueue(GameServicesOperation::LoadAchievements,
            [callback = std::move(callback)](GameServicesStatus forced) {
                State& s = S();
                GameServicesStatus status = Precheck(forced);
                std::vector<AchievementState> list;
                if (status == GameServicesStatus::Success) {
                    // Indexing creates an empty entry for a player without progress, which is
                    // harmless because StoreAchievements writes no member for it.
                    const auto& mine = s.progress[s.playerId];
                    // Goes by the configuration, so the list has its order, includes achievements
                    // not yet started and omits stored progress for ids no longer configured. On
                    // failure the list stays empty.
                    for (const AchievementDefinition& def : s.achievements) {
                        auto it = mine.find(def.id);
                        list.push_back(StateOf(def, it == mine.end() ? Progress{} : it->second));
                    }
                }
                Answer(GameServicesOperation::LoadAchievements, std::to_string(list.size()) + " achievements",
                       status);
                if (callback) callback(status, list);
            });
}

void GameServices::ReportScore(std::string_view leaderboardId, int64_t score, ResultCallback callback) {
    EnsureActive();
    std::string id(leaderboardId);
    Debug(Format("ReportScore {0} to {1} requested", score, id));
    Enqueue(GameServicesOperation::ReportScore,
            [id, score, callback = std::move(callback)](GameServicesStatus forced) {
                State& s = S();
                GameServicesStatus status = Precheck(forced);
                if (status == GameServicesStatus::Success && !HasLeaderboard(id))
                    status = GameServicesStatus::InvalidArgument;
                if (status == GameServicesStatus::Success) {
                    // Appended without comparing to earlier entries, so equal and lower scores by
                    // the same player are kept as well.
                    s.scores[id].push_back({s.playerId, score});
                    StoreLeaderboards();
                }
                Answer(GameServicesOperation::ReportScore, id + " " + std::to_string(score), status);
                if (callback) callback(status == GameServicesStatus::Success);
            });
}

// Refusing a leading dot excludes "." and "..", and no path separator is in the permitted set:
// "slot-1.sav" passes, "../slot" does not. The explicit ranges accept ASCII alone, whatever the
// locale.
bool GameServices::IsValidSavedGameName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

void GameServices::OpenSavedGame(std::string_view name, OpenCallback callback) {
    EnsureActive();
    State& s = S();
    // Takes the outcome itself and later calls Push, because Enqueue would call NextOutcome again
    // and consume a second scripted outcome.
    GameServicesOutcome outcome = NextOutcome(GameServicesOperation::OpenSavedGame);
    GameServicesStatus status = Precheck(outcome.status);
    SavedGameMetadata file;
    file.name = std::string(name);
    if (status == GameServicesStatus::Success && !IsValidSavedGameName(name))
        status = GameServicesStatus::InvalidArgument;
    // A scripted conflict is used up by an open that succeeds; a failing one leaves it for the
    // next open of the same name. In a failed answer isNew keeps its default of true and says
    // nothing about the disk.
    if (status == GameServicesStatus::Success) {
        file.isNew = !AtomicFile::Exists(SavedGamePath(file.name));
        auto d = s.savedGameDescriptions.find(file.name);
        if (d != s.savedGameDescriptions.end()) file.description = d->second;
        auto c = s.scriptedConflicts.find(file.name);
        if (c != s.scriptedConflicts.end() && !c->second.empty()) {
            file.conflict = std::move(c->second.front());
            c->second.pop_front();
        }
    }
    // Puts the real result in place of the scripted status while keeping the scripted delay, so
    // the closure just passes on what was found at the call.
    outcome.status = status;
    Debug("OpenSavedGame " + file.name + " requested");
    Push(GameServicesOperation::OpenSavedGame, outcome,
         [file, callback = std::move(callback)](GameServicesStatus st) {
             Answer(GameServicesOperation::OpenSavedGame, file.name, st);
             if (callback) callback(st, file);
         });
}

void GameServices::ReadSavedGame(const SavedGameMetadata& file, BytesCallback callback) {
    EnsureActive();
    GameServicesOutcome outcome = NextOutcome(GameServicesOperation::ReadSavedGame);
    GameServicesStatus status = Precheck(outcome.status);
    std::string bytes;
    if (status == GameServicesStatus::Success && !IsValidSavedGameName(file.name))
        status = GameServicesStatus::InvalidArgument;
    // The bytes are captured now, so a commit made before the answer arrives does not change what
    // this read returns.
    if (status == GameServicesStatus::Success) {
        std::string error;
        AtomicFile::RemoveLeftoverTemporaries(SavedGamePath(file.name));
        AtomicFile::ReadResult r =
            AtomicFile::Read(SavedGamePath(file.name), bytes, kMaxSavedGameBytes, &error);
        // A saved game that was never written reads as Success with no bytes, so a caller can read
        // right after opening a new name.
        if (r == AtomicFile::ReadResult::Missing) {
            bytes.clear();
        } else if (r != AtomicFile::ReadResult::Ok) {
            Log::Errorf("GameServices: the saved game {0} cannot be read ({1}).", file.name, error);
            bytes.clear();
            status = GameServicesStatus::InternalError;
        }
    }
    outcome.status = status;
    Push(GameServicesOperation::ReadSavedGame, outcome,
         [name = file.name, bytes = std::move(bytes), callback = std::move(callback)](GameServicesStatus st) {
             Answer(GameServicesOperation::ReadSavedGame, name, st);
             if (callback) callback(st, st == GameServicesStatus::Success ? bytes : std::string());
         });
}

// Writes at the call, so a read requested straight afterwards sees the new bytes even before this
// commit is answered. `file.conflict` is not consulted: whatever bytes are given become the file.
void GameServices::CommitSavedGame(const SavedGameMetadata& file, std::string_view description,
                                   std::string_view bytes, StatusCallback callback) {
    EnsureActive();
    State& s = S();
    GameServicesOutcome outcome = NextOutcome(GameServicesOperation::CommitSavedGame);
    GameServicesStatus status = Precheck(outcome.status);
    // The limit, 3,145,728 bytes, is the same one passed to the read. A size exactly at the limit
    // is accepted.
    if (status == GameServicesStatus::Success &&
        (!IsValidSavedGameName(file.name) || bytes.size() > kMaxSavedGameBytes))
        status = GameServicesStatus::InvalidArgument;
    if (status == GameServicesStatus::Success) {
        std::error_code ec;
        std::filesystem::create_directories(s.folder + "/" + kSavedGamesFolder, ec);
        std::string error;
        // The description changes once the bytes are on disk, so a failed write keeps the old
        // description beside the old bytes.
        if (AtomicFile::Write(SavedGamePath(file.name), bytes, &error)) {
            s.savedGameDescriptions[file.name] = std::string(description);
            StoreSavedGameDescriptions();
        } else {
            Log::Errorf("GameServices: the saved game {0} cannot be written ({1}).", file.name, error);
            status = GameServicesStatus::InternalError;
        }
    }
    outcome.status = status;
    Push(GameServicesOperation::CommitSavedGame, outcome,
         [name = file.name, callback = std::move(callback)](GameServicesStatus st) {
             Answer(GameServicesOperation::CommitSavedGame, name, st);
             if (callback) callback(st);
         });
}

void GameServices::ShowSavedGamesUI(std::string_view title, int maxShown, bool, bool,
                                    SelectCallback callback) {
    EnsureActive();
    Log::Info("GameServices: the saved-games screen \"" + std::string(title) + "\" (" +
              std::to_string(maxShown) + " at most) does not exist on this platform; nothing is shown.");
    Enqueue(GameServicesOperation::ShowSavedGamesUI, [callback =
                                                          std::move(callback)](GameServicesStatus forced) {
        // Without a screen nothing can be selected, so an unscripted request ends as Canceled; a
        // scripted failure passes through. There is no sign-in check here.
        GameServicesStatus st = forced == GameServicesStatus::Success ? GameServicesStatus::Canceled : forced;
        if (callback) callback(st, std::nullopt);
    });
}

void GameServices::ShowAchievementsUI() {
    Log::Info("GameServices: the achievements screen does not exist on this platform; nothing is shown.");
}

void GameServices::ShowLeaderboardUI(std::string_view leaderboardId) {
    Log::Info("GameServices: the leaderboard screen (" + std::string(leaderboardId) +
              ") does not exist on this platform; nothing is shown.");
}

void GameServices::ScriptNext(GameServicesOperation operation, GameServicesOutcome outcome) {
    // Count is not a request and would index one past the end of the array.
    if (operation == GameServicesOperation::Count) return;
    // Neither this nor SetDefaultOutcome activates the service, so outcomes can be prepared before
    // any file is read. A later Reset discards them.
    S().scripted[static_cast<size_t>(operation)].push_back(outcome);
}

void GameServices::SetDefaultOutcome(GameServicesOperation operation, GameServicesOutcome outcome) {
    if (operation == GameServicesOperation::Count) return;
    S().defaults[static_cast<size_t>(operation)] = outcome;
}

// Affects requests made from now on. Answers already queued keep the status and delay they were
// given, and scripted saved-game conflicts stay.
void GameServices::ClearScripts() {
    for (auto& q : S().scripted) q.clear();
    S().defaults.fill(GameServicesOutcome{});
}

// Takes effect at once, without the queue. Achievement and score requests still waiting will find
// no player and answer SignInRequired, while saved-game answers were decided earlier and arrive
// unchanged.
void GameServices::SignOut(std::optional<std::string> nextPlayerId) {
    EnsureActive();
    State& s = S();
    s.signedIn = false;
    s.remembered = false;
    // An empty id or kNoPlayerId is ignored and the previous player stays the one the next
    // interactive sign-in uses.
    if (nextPlayerId && !nextPlayerId->empty() && *nextPlayerId != kNoPlayerId) s.playerId = *nextPlayerId;
    StoreAccount();
}

bool GameServices::RememberPlayer(std::string_view playerId) {
    // Accepts the characters from '!' to '~', so spaces are refused too. Checked before
    // EnsureActive: a refused id touches neither memory nor disk.
    if (playerId.empty() || playerId == kNoPlayerId || playerId.size() > 64 ||
        !std::all_of(playerId.begin(), playerId.end(), [](char c) { return c > ' ' && c < 0x7f; }))
        return false;
    EnsureActive();
    State& s = S();
    s.playerId = std::string(playerId);
    // Does not sign anyone in: a signed-out player stays so until a sign-in request is answered.
    s.remembered = true;
    StoreAccount();
    return true;
}

void GameServices::ScriptSavedGameConflict(std::string_view name, std::string otherCopy) {
    S().scriptedConflicts[std::string(name)].push_back(std::move(otherCopy));
}

// Works without a signed-in player. An invalid name, a missing file and an unreadable one all give
// nullopt, whereas an existing empty file gives an empty string.
std::optional<std::string> GameServices::SavedGameBytes(std::string_view name) {
    EnsureActive();
    if (!IsValidSavedGameName(name)) return std::nullopt;
    std::string bytes;
    if (AtomicFile::Read(SavedGamePath(std::string(name)), bytes, kMaxSavedGameBytes) !=
        AtomicFile::ReadResult::Ok)
        return std::nullopt;
    return bytes;
}

// Writes the bytes directly, without the sign-in check, size limit or description update of
// CommitSavedGame; an existing description stays.
bool GameServices::PutSavedGame(std::string_view name, std::string_view bytes) {
    EnsureActive();
    if (!IsValidSavedGameName(name)) return false;
    std::error_code ec;
    std::filesystem::create_directories(S().folder + "/" + kSavedGamesFolder, ec);
    return AtomicFile::Write(SavedGamePath(std::string(name)), bytes);
}

std::optional<AchievementState> GameServices::Achievement(std::string_view achievementId) {
    EnsureActive();
    const AchievementDefinition* def = FindAchievement(std::string(achievementId));
    if (!def) return std::nullopt;
    // Uses the current player id even when signed out, so stored progress can be inspected without
    // signing in.
    const auto& mine = S().progress[S().playerId];
    auto it = mine.find(def->id);
    return StateOf(*def, it == mine.end() ? Progress{} : it->second);
}

// Returns a copy with the reports of every player, oldest first and unsorted. An unknown
// leaderboard and one without reports both give an empty list.
std::vector<LeaderboardEntry> GameServices::Scores(std::string_view leaderboardId) {
    EnsureActive();
    auto it = S().scores.find(std::string(leaderboardId));
    return it == S().scores.end() ? std::vector<LeaderboardEntry>{} : it->second;
}

size_t GameServices::PendingAnswers() {
    return S().queue.size();
}

void GameServices::DeliverDueAnswers() {
    State& s = S();
    if (s.queue.empty()) return;
    const uint64_t resets = s.resets;
    std::vector<Pending> work;
    // Empties the shared queue before any callback runs. A callback that makes a request would
    // otherwise grow the vector being walked and could invalidate `p`.
    work.swap(s.queue);
    std::vector<Pending> waiting;
    for (Pending& p : work) {
        // Each pass counts as one frame for every waiting answer, so this must run once per frame
        // for delays to be right. Entries not yet due keep their relative order.
        if (--p.framesLeft > 0) {
            waiting.push_back(std::move(p));
            continue;
        }
        // `p` belongs to the local `work`, so the closure stays alive even if the callback calls
        // Reset and the State is replaced.
        p.answer(p.forced);
        if (s.resets != resets) return;  // a callback reset the service: what was left is gone
    }
    // Requests made by the callbacks joined the queue meanwhile; they come after the older ones.
    for (Pending& p : s.queue) waiting.push_back(std::move(p));
    s.queue = std::move(waiting);
}

// Touches memory only: stored files stay on disk and are read again at the next use, when blocked
// files also get a new attempt.
void GameServices::Reset() {
    State& s = S();
    bool debugLog = s.debugLog;
    // Carried over the replacement and raised by one. If it started again at 0, a delivery pass
    // that had noted 0 would miss the reset and put its old answers back into the queue.
    uint64_t resets = s.resets + 1;
    s = State{};
    s.debugLog = debugLog;
    s.resets = resets;
}

}  // namespace engine
