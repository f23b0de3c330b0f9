#include "game/Services/InitApp.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"

using Deeplume::Services::GameSaving::GameSaver;
using engine::PlayerPrefs;

namespace {
// The preferences written when missing, in the order they are written. The key strings are stored on
// players' devices; the types are part of that contract (a bool read as an int reads as the default).
enum class PrefType { Bool, Int, Float, String, CoinFlip };
struct PrefDefault {
    const char* key;
    PrefType type;
    float value;  // bools as 0/1, ints exactly representable
};
constexpr PrefDefault kPrefDefaults[] = {
    {SaveKey::StartGiftOffered, PrefType::Bool, 0},
    {SaveKey::HasClickedScreenshot, PrefType::Bool, 0},
    {SaveKey::GooglePlaySignedUp, PrefType::Bool, 0},
    {SaveKey::ShareScoreIncentiveCountdown, PrefType::Int, 2},
    {SaveKey::LegacySaveKey_GameoverAdCountdown, PrefType::Int, 2},
    {SaveKey::LegacySaveKey_GameoverAdTotal, PrefType::Int, 0},
    {SaveKey::LastIncentiveTime, PrefType::Int, 10},
    {SaveKey::LegacySaveKey_ClickedWatchAdIncentive, PrefType::Bool, 0},
    {SaveKey::LikedGameOnFacebook, PrefType::Int, 0},
    {SaveKey::FollowedGameOnTwitter, PrefType::Int, 0},
    {SaveKey::HasRated, PrefType::Bool, 0},
    {SaveKey::LastRateTime, PrefType::Int, 0},
    {SaveKey::TotalRatePopup, PrefType::Int, 0},
    {SaveKey::MusicVolume, PrefType::Float, 0.8f},
    {SaveKey::SfxVolume, PrefType::Float, 1.0f},
    {SaveKey::ReplayEnabled, PrefType::Bool, 0},
    {SaveKey::OutputMonitoring, PrefType::Bool, 0},
    {SaveKey::NextPuzzleCounter, PrefType::Int, 3},
    {"AS1", PrefType::String, 0},
    {"AS2", PrefType::String, 0},
    {"AS3", PrefType::String, 0},
    {SaveKey::ABTesterType, PrefType::CoinFlip, 0},
};

void WriteDefault(const PrefDefault& d) {
    switch (d.type) {
        case PrefType::Bool:
            PlayerPrefs::SetBool(d.key, d.value != 0.0f);
            break;
        case PrefType::Int:
            PlayerPrefs::SetInt(d.key, static_cast<int>(d.value));
            break;
        case PrefType::Float:
            PlayerPrefs::SetFloat(d.key, d.value);
            break;
        case PrefType::String:
            PlayerPrefs::SetString(d.key, "");
            break;
        case PrefType::CoinFlip:
            PlayerPrefs::SetBool(d.key, engine::Random::Value() > 0.5f);
            break;
    }
}
}  // namespace

void InitApp::Reflect(engine::TypeBuilder<InitApp>& t) {
    t.Field("version", &InitApp::version)
        .Field("legacyStarsKey", &InitApp::legacyStarsKey)
        .Field("readyTimeout", &InitApp::readyTimeout)
        .Routine("LoadGame", &InitApp::LoadGame);
}

void InitApp::Init() {
    SetQualityLevel();
    InitGame();
}

void InitApp::SetQualityLevel() {
    bool high = engine::Screen::height() > kHighQualityMinScreenHeight &&
                engine::Application::systemMemorySize() >= kHighQualityMemoryMb;
    engine::Application::SetQualityLevel(high ? 1 : 0);
}

void InitApp::InitGame() {
    if (PlayerPrefs::HasKey(SavedVersionKey))
        savedVersion = PlayerPrefs::GetInt(SavedVersionKey, 0);
    else
        PlayerPrefs::SetInt(SavedVersionKey, version);

    MoveLegacyStars();

    for (const PrefDefault& d : kPrefDefaults)
        if (!PlayerPrefs::HasKey(d.key)) WriteDefault(d);

    PlayerPrefs::Save();
    StartRoutine("LoadGame");
}

void InitApp::MoveLegacyStars() {
    if (legacyStarsKey.empty() || PlayerPrefs::HasKey(SaveKey::Stars) || !PlayerPrefs::HasKey(legacyStarsKey))
        return;
    nlohmann::json stored =
        nlohmann::json::parse(PlayerPrefs::GetValueAsJson(legacyStarsKey), nullptr, false);
    if (!stored.is_number_integer()) {
        // Kept as it is: a later version may know what it holds.
        engine::Log::Warningf(
            "InitApp: the legacy star balance '{0}' is not an integer ({1}); left in place.", legacyStarsKey,
            PlayerPrefs::GetValueAsJson(legacyStarsKey));
        return;
    }
    // The wallet holds 0 to 999; an old balance outside that would make every later change refused.
    long long old = stored.is_number_unsigned() && stored.get<uint64_t>() > INT64_MAX
                        ? INT64_MAX
                        : stored.get<long long>();
    int stars = Wallet::ClampBalance(old);
    if (stars != old)
        engine::Log::Warningf("InitApp: the legacy star balance {0} is outside 0 to {1}; {2} kept.", old,
                              Wallet::MaxBalance, stars);
    PlayerPrefs::SetInt(SaveKey::Stars, stars);
    // The old entry goes only once the balance is held under its new key.
    if (!PlayerPrefs::HasKey(SaveKey::Stars) || PlayerPrefs::GetInt(SaveKey::Stars, -1) != stars) {
        engine::Log::Error("InitApp: the star balance could not be stored; the legacy entry is kept.");
        return;
    }
    PlayerPrefs::DeleteKey(legacyStarsKey);
}

engine::Routine InitApp::LoadGame() {
    co_await engine::Seconds(kLoadDelay);
    engine::Ref<GameSaver> saver = GameSaver::Instance();
    const float deadline = engine::Time::time() + readyTimeout;
    while (true) {
        if (saver && saver->Ready()) break;
        if (engine::Time::time() >= deadline) {
            // Staying on the intro frame for good helps nobody: the game runs with whatever record the
            // service has (it loads one on first use), and saving may still recover.
            engine::Log::Errorf(
                "InitApp: the saved-game service was not ready after {0} s; loading {1} anyway.",
                readyTimeout, GameSceneName);
            break;
        }
        co_await engine::Seconds(kReadyPollInterval);
        if (!saver) saver = GameSaver::Instance();
    }
    // The load replaces "Init", and this component with it. The awaiter is a named local: under GCC 12 a
    // temporary one built from a closure in the co_await expression is destroyed twice when the routine
    // is stopped while it waits, as the scene change does here.
    gameSceneLoad_ = world().scenes().LoadSceneAsync(GameSceneName, false);
    engine::Until loaded([this] { return gameSceneLoad_->isDone() || gameSceneLoad_->failed(); });
    co_await loaded;
}
