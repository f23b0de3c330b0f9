#include "app/GameApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/GameIdentity.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 1280;

std::string DefaultFolder(const char* xdgVar, const char* fallback) {
    if (const char* x = std::getenv(xdgVar); x && *x) return (fs::path(x) / "deeplume").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / fallback / "deeplume").string();
    return (fs::temp_directory_path() / "deeplume").string();
}

// The first scene that exists of the start-up chain; a placeholder until the game's scenes exist.
std::string FirstScene(const std::string& requested) {
    if (!requested.empty()) return requested;
    for (const char* s : {"Splash", "Survival_Legacy", "Placeholder"})
        if (engine::Resources::Exists(std::string("scenes/") + s + ".json")) return s;
    return "Placeholder";
}
}  // namespace

struct GameApp::Platform {
    bool sdlVideo = false;
    engine::RenderTarget* target = nullptr;
};

GameApp::GameApp(CommandLine options) : opt_(std::move(options)), platform_(std::make_unique<Platform>()) {}

GameApp::~GameApp() {
    world_.reset();
    if (platform_->sdlVideo) SDL_Quit();
}

bool GameApp::SetUpFolders() {
    std::string data = opt_.dataDir.empty() ? DefaultFolder("XDG_DATA_HOME", ".local/share") : opt_.dataDir;
    std::string cache = DefaultFolder("XDG_CACHE_HOME", ".cache");
    if (!opt_.dataDir.empty()) cache = (fs::path(data) / "cache").string();
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec) {
        Log::Error("deeplume: cannot use the data folder " + data + ": " + ec.message());
        return false;
    }
    fs::create_directories(cache, ec);
    engine::Application::SetPersistentDataPath(data);
    engine::Application::SetTemporaryCachePath(cache);
    engine::Resources::SetContentRoot(opt_.contentDir.empty() ? DEEPLUME_CONTENT_DIR : opt_.contentDir);
    if (!engine::PlayerPrefs::Open(data)) return false;
    return true;
}

bool GameApp::SetUpPlatform() {
    engine::Application::SetHeadless(opt_.headless);
    if (opt_.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "deeplume: no display is available (%s).\n"
                     "Run with --headless to play without a window.\n",
                     SDL_GetError());
        return false;
    }
    platform_->sdlVideo = true;
    engine::Application::SetSystemMemorySize(SDL_GetSystemRAM());
    if (SDL_Locale* loc = SDL_GetPreferredLocales()) {
        if (loc[0].language) engine::Application::SetSystemLanguage(loc[0].language);
        SDL_free(loc);
    }
    engine::Screen::SetSize(kDefaultWidth, kDefaultHeight);
    return true;
}

bool GameApp::SetUpRendering() {
    if (const char* threads = std::getenv("DEEPLUME_RENDER_THREADS"))
        engine::RenderSettings::SetRasterizerThreads(std::max(1, std::atoi(threads)));
    auto& render = world_->System<engine::RenderSystem>();
    if (opt_.headless) {
        platform_->target = render.CreateOffscreenTarget(kDefaultWidth, kDefaultHeight);
    } else {
        engine::RenderTarget::WindowOptions w;
        // The phone's portrait size, shrunk to fit the desktop when it is smaller; the game scales to
        // whatever the window becomes.
        w.title = GameIdentity::kTitle;
        w.width = kDefaultWidth;
        w.height = kDefaultHeight;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h * 9 / 10 < w.height) {
            w.height = usable.h * 9 / 10;
            w.width = w.height * kDefaultWidth / kDefaultHeight;
        }
        platform_->target = render.CreateWindowTarget(w);
        if (!platform_->target) {
            std::fprintf(stderr, "deeplume: cannot open a window.\nRun with --headless to play without one.\n");
            return false;
        }
    }
    if (!platform_->target) return false;
    engine::Screen::SetSize(platform_->target->width(), platform_->target->height());
    auto& input = world_->System<engine::Input>();
    input.SetScreenSize(platform_->target->width(), platform_->target->height());
    if (!opt_.inputFile.empty() && !input.LoadScript(opt_.inputFile))
        Log::Error("deeplume: the input file " + opt_.inputFile + " could not be read");
    return true;
}

void GameApp::SetUpAudio() {
    auto& audio = world_->System<engine::AudioSystem>();
    // The sounds are made at build time next to the executable.
    audio.SetSoundFolder(DEEPLUME_SOUND_DIR);
    audio.Open(opt_.headless);
    if (!opt_.audioFile.empty()) audio.StartRecording();
}

void GameApp::LoadFirstScene() {
    std::string first = FirstScene(opt_.scene);
    if (first == "Placeholder" && !engine::Resources::Exists("scenes/Placeholder.json")) {
        Log::Warning("deeplume: no scene to start in; running an empty world");
        return;
    }
    world_->scenes().LoadScene(first);
}

void GameApp::Loop() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frame = 0;
    while (!world_->quitRequested()) {
        if (opt_.frames && frame >= *opt_.frames) break;
        PumpEvents();
        float dt = kHeadlessFrame;
        if (!opt_.headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (platform_->target) {
            engine::Screen::SetSize(platform_->target->width(), platform_->target->height());
            world_->System<engine::Input>().SetScreenSize(platform_->target->width(), platform_->target->height());
        }
        if (world_->applicationPaused()) {
            // In the background the game runs no frames, as on a phone.
            world_->IdleStep(dt);
            if (!opt_.headless) SDL_Delay(16);
        } else {
            world_->Step(dt);
        }
        ++frame;
    }
}

void GameApp::SetPaused(bool paused) {
    if (world_->applicationPaused() == paused) return;
    world_->SetApplicationFocus(!paused);
    world_->SetApplicationPaused(paused);
    // Going to the background may be the last thing the application does: keep what was done.
    if (paused) engine::PlayerPrefs::Save();
}

void GameApp::PumpEvents() {
    auto& input = world_->System<engine::Input>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: world_->RequestQuit(); break;
            case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world_->SetApplicationFocus(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world_->SetApplicationFocus(true);
                break;
            default: break;
        }
        input.HandleSdlEvent(e);
    }
    engine::InputCommand command;
    while (input.PollCommand(command)) {
        switch (command) {
            case engine::InputCommand::Pause: SetPaused(true); break;
            case engine::InputCommand::Resume: SetPaused(false); break;
            case engine::InputCommand::Quit: world_->RequestQuit(); break;
        }
    }
}

void GameApp::WriteState() {
    if (opt_.stateFile.empty()) return;
    nlohmann::json state = engine::StateSnapshot::Collect();
    state["frames"] = world_->time.frameCount;
    state["time"] = world_->time.time;
    state["realtime"] = world_->time.realtime;
    std::ofstream f(opt_.stateFile, std::ios::trunc);
    if (!f) {
        Log::Error("deeplume: cannot write the state file " + opt_.stateFile);
        return;
    }
    f << state.dump(2) << "\n";
}

void GameApp::Shutdown() {
    WriteState();
    if (!opt_.captureFile.empty()) {
        if (!world_->System<engine::RenderSystem>().CaptureToPng(opt_.captureFile))
            Log::Error("deeplume: the capture " + opt_.captureFile + " could not be written");
    }
    if (!opt_.audioFile.empty()) {
        std::string error;
        if (!world_->System<engine::AudioSystem>().WriteRecording(opt_.audioFile, error))
            Log::Error("deeplume: the sound of the run could not be written to " + opt_.audioFile + ": " + error);
    }
    world_->ApplicationQuit();
    // Whatever the player did since the last save is kept.
    engine::PlayerPrefs::Save();
}

int GameApp::Run() {
    if (!SetUpFolders()) return 1;
    if (!SetUpPlatform()) return 2;
    engine::Random::InitState(opt_.seedGiven ? opt_.seed
                                             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    world_ = std::make_unique<engine::World>();
    if (!SetUpRendering()) return 2;
    SetUpAudio();
    LoadFirstScene();
    Loop();
    Shutdown();
    return 0;
}
