#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a request to the game services ended.
enum class GameServicesStatus {
    Success = 0,
    Canceled,        // the player closed the sign-in screen
    SignInRequired,  // no player is signed in (or, for a silent sign-in, none ever signed in here)
    NetworkError,
    Timeout,
    InternalError,
    InvalidArgument,  // an unknown identifier, or a request the achievement's kind does not allow
};
const char* GameServicesStatusName(GameServicesStatus status);

// The requests whose answers tests can script.
enum class GameServicesOperation {
    SignInSilently = 0,
    SignInInteractively,
    ReportProgress,
    IncrementAchievement,
    LoadAchievements,
    ReportScore,
    OpenSavedGame,
    ReadSavedGame,
    CommitSavedGame,
    ShowSavedGamesUI,
    Count,
};
const char* GameServicesOperationName(GameServicesOperation operation);

// A scripted answer: its status (Success lets the stand-in decide as usual) and how many frames later
// than the next one it arrives.
struct GameServicesOutcome {
    GameServicesStatus status = GameServicesStatus::Success;
    int delayFrames = 0;
};

// An achievement of the account's configuration. totalSteps 0: unlocked at once by a progress report of
// 100; otherwise incremental, unlocked when its steps reach the total.
struct AchievementDefinition {
    std::string id;
    int totalSteps = 0;
};

struct AchievementState {
    std::string id;
    bool completed = false;
    double percentCompleted = 0.0;
    int currentSteps = 0;
    int totalSteps = 0;
};

// A saved-game file as an open answers it. `conflict` holds the bytes of a second copy of the file that
// the service could not reconcile with the first (another device saved meanwhile); the game resolves it
// by committing the file.
struct SavedGameMetadata {
    std::string name;
    std::string description;
    bool isNew = true;
    std::optional<std::string> conflict;
};

struct LeaderboardEntry {
    std::string playerId;
    int64_t score = 0;
};

// Desktop stand-in for the platform's game services: sign-in and player, achievements, one or more
// leaderboards. Like the real service it answers every request later, through a callback on the main
// thread: answers wait in a queue that the world drains at the start of the next frame (plus any
// scripted delay), never inside the call, so that callers are written for the asynchronous service.
//
// The account's achievements and leaderboards come from the content file kConfigurationResource
// ("achievements": [{"id", "totalSteps"}], "leaderboards": [{"id"}]; other members are ignored). The
// player's account, achievement progress and every reported score are kept as JSON files in the
// folder kFolderName of the persistent data folder, each written atomically after every change; a file
// that cannot be read is set aside, reported, and its part starts empty. The saved-game files will
// live in the same folder.
class GameServices {
public:
    static constexpr const char* kConfigurationResource = "services/game_services.json";
    static constexpr const char* kFolderName = "GameServices";
    // The identifier of a signed-out player, as the real service answers it.
    static constexpr const char* kNoPlayerId = "0";
    // The desktop's one account, until a test switches accounts.
    static constexpr const char* kDefaultPlayerId = "desktop-player";
    // Saved-game files live in this folder of kFolderName, one file per saved game holding its bytes.
    static constexpr const char* kSavedGamesFolder = "SavedGames";
    static constexpr size_t kMaxSavedGameBytes = 3u << 20;

    using StatusCallback = std::function<void(GameServicesStatus status)>;
    using ResultCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(GameServicesStatus status, const SavedGameMetadata& file)>;
    using BytesCallback = std::function<void(GameServicesStatus status, const std::string& bytes)>;
    using SelectCallback =
        std::function<void(GameServicesStatus status, const std::optional<std::string>& name)>;
    using AchievementsCallback =
        std::function<void(GameServicesStatus status, const std::vector<AchievementState>& achievements)>;

    // Reads the account's configuration from a content file; false (logged) when it is missing or
    // malformed, leaving no achievements and no leaderboards. Done on first use when not done before.
    static bool LoadConfiguration(std::string_view resource = kConfigurationResource);
    static void Configure(std::vector<AchievementDefinition> achievements,
                          std::vector<std::string> leaderboards);

    // Loads the stored state; every request does it on first use.
    static void Activate();
    // The service's own debug logging: one line per request and per answer.
    static void SetDebugLogEnabled(bool enabled);
    static bool DebugLogEnabled();

    // The silent sign-in succeeds when a player signed in interactively before and did not sign out.
    static void SignInSilently(StatusCallback callback);
    // The sign-in screen: the player signs in (unless a test scripts a cancel or a failure).
    static void SignInInteractively(StatusCallback callback);
    static bool IsSignedIn();
    // The signed-in player's identifier, kNoPlayerId when none.
    static std::string PlayerId();

    // Progress in percent; 100 unlocks (an incremental achievement gets its steps up to that share of
    // its total). Progress never goes back.
    static void ReportProgress(std::string_view achievementId, double percent, ResultCallback callback);
    // Adds whole steps (at least 1) to an incremental achievement, up to its total.
    static void IncrementAchievement(std::string_view achievementId, int steps, ResultCallback callback);
    // Every configured achievement with the signed-in player's progress.
    static void LoadAchievements(AchievementsCallback callback);

    // Every accepted report is kept, not only the best.
    static void ReportScore(std::string_view leaderboardId, int64_t score, ResultCallback callback);

    // Saved games of the signed-in player. Each request takes effect when it is made and is answered
    // later, so an answer can arrive after the player signed out. A name is 1 to 100 letters, digits,
    // '_', '-' or '.', not starting with '.'; any other is refused with InvalidArgument.
    static void OpenSavedGame(std::string_view name, OpenCallback callback);
    static void ReadSavedGame(const SavedGameMetadata& file, BytesCallback callback);
    // Replaces the file's bytes and description atomically, resolving a conflict.
    static void CommitSavedGame(const SavedGameMetadata& file, std::string_view description,
                                std::string_view bytes, StatusCallback callback);
    // The selection screen does not exist on the desktop: it answers Canceled.
    static void ShowSavedGamesUI(std::string_view title, int maxShown, bool allowCreate, bool allowDelete,
                                 SelectCallback callback);
    static bool IsValidSavedGameName(std::string_view name);

    // The service's own screens do not exist on the desktop: logged, nothing else.
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI(std::string_view leaderboardId);

    // --- For tests and debug tools ---

    // The next request of `operation` gets `outcome`; several are used in the order given.
    static void ScriptNext(GameServicesOperation operation, GameServicesOutcome outcome);
    // Every request of `operation` without a scripted next outcome gets `outcome`.
    static void SetDefaultOutcome(GameServicesOperation operation, GameServicesOutcome outcome);
    static void ClearScripts();
    // Signs out and forgets the account on this device (a silent sign-in then fails); with a player
    // identifier, the next interactive sign-in is that player's.
    static void SignOut(std::optional<std::string> nextPlayerId = std::nullopt);
    // As if `playerId` had signed in on this device before: the next silent sign-in succeeds. False for
    // an identifier the service would never give (empty, "0", over 64 characters or not printable).
    static bool RememberPlayer(std::string_view playerId);
    // The next open of `name` answers a conflict with `otherCopy`.
    static void ScriptSavedGameConflict(std::string_view name, std::string otherCopy);
    // The stored bytes of a saved game, read at once; empty when there is none.
    static std::optional<std::string> SavedGameBytes(std::string_view name);
    static bool PutSavedGame(std::string_view name, std::string_view bytes);

    // The stored state, read at once (no answer queue).
    static std::optional<AchievementState> Achievement(std::string_view achievementId);
    static std::vector<LeaderboardEntry> Scores(std::string_view leaderboardId);
    static size_t PendingAnswers();

    // Delivers the answers that are due; the world's GameServicesPump calls it once per frame.
    static void DeliverDueAnswers();
    // Drops the state held in memory, pending answers, scripts and the configuration; the next request
    // reads the configuration and the data folder again.
    static void Reset();
};

}  // namespace engine
