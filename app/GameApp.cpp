/*
 * Carries the game from its options to an exit code. Run prepares folders, platform, world,
 * rendering, input, audio and the first scene in that order, and gives up at the first step that
 * reports failure. Loop then pumps events and steps the world until a quit is requested or the
 * frame budget is spent, and Shutdown writes the results and the preferences. The steps share
 * world_, which exists only from the middle of Run on, and platform_, which holds the folder lock,
 * the render target and whether SDL must be closed. Headless runs take the same path with dummy
 * SDL drivers, an offscreen target and a fixed time step.
 */
#include "app/GameApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "engine/render/SimulatedNotchOverlay.h"
#include "engine/services/FolderLock.h"
#include "engine/services/GameServices.h"
#include "game/GameIdentity.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {
// A fixed step makes game time in a headless run depend on the number of frames and not on how
// long the machine takes to compute them.
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 1280;
// Switches the simulated notch on and off while playing.
constexpr const char* kNotchKey = "F8";

// An unset variable and an empty one count the same. With XDG_DATA_HOME=/d the data folder is
// /d/deeplume; without it, HOME=/h gives /h/.local/share/deeplume; with neither, the system's
// temporary folder is used.
std::string DefaultFolder(const char* xdgVar, const char* fallback) {
    if (const char* x = std::getenv(xdgVar); x && *x) return (fs::path(x) / "deeplume").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / fallback / "deeplume").string();
    return (fs::temp_directory_path() / "deeplume").string();
}

// The first scene that exists of the start-up chain; empty when the content holds none of them.
std::string FirstScene() {
    for (const char* s : {"Splash", "Survival_Legacy", "Placeholder"})
        if (engine::Resources::Exists(std::string("scenes/") + s + ".json")) return s;
    return {};
}

// A start that cannot go on ends with one line saying why, after whatever the log said before.
bool Refuse(const std::string& why) {
    // Returns false so that a set-up step can print its reason and fail in one return statement.
    std::fprintf(stderr, "deeplume: %s\n", why.c_str());
    return false;
}
}  // namespace

// The lock is a member here so that it lives as long as the GameApp, past the last save in
// Shutdown. The target belongs to the render system; nothing here deletes it.
struct GameApp::Platform {
    engine::FolderLock dataLock;
    bool sdlVideo = false;
    engine::RenderTarget* target = nullptr;
};

GameApp::GameApp(CommandLine options) : opt_(std::move(options)), platform_(std::make_unique<Platform>()) {}

// Members are destroyed only after this body, so the world is dropped by hand while SDL is still
// running. SDL_Quit is called only if SDL_Init succeeded, which also covers a Run that gave up
// early.
GameApp::~GameApp() {
    world_.reset();
    if (platform_->sdlVideo) SDL_Quit();
}

bool GameApp::SetUpFolders() {
    std::string data = opt_.dataDir.empty() ? DefaultFolder("XDG_DATA_HOME", ".local/share") : opt_.dataDir;
    std::string cache = DefaultFolder("XDG_CACHE_HOME", ".cache");
    // A chosen data folder carries its cache inside it, so --data-dir /t uses /t/cache and stays
    // apart from the default cache.
    if (!opt_.dataDir.empty()) cache = (fs::path(data) / "cache").string();
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as no folder instead of
    // throwing.
    if (!opt_.contentDir.empty() && !fs::is_directory(opt_.contentDir, ec))
        return Refuse("the content folder " + opt_.contentDir + " does not exist");
    engine::Resources::SetContentRoot(opt_.contentDir.empty() ? DEEPLUME_CONTENT_DIR : opt_.contentDir);
    // The chunk scenes are made at build time next to the executable.
    engine::Resources::SetGeneratedRoot(DEEPLUME_GENERATED_CONTENT_DIR);
    // Missing parents are made too, and a folder that already exists is no error. This must
    // precede the lock, which is taken on this folder.
    fs::create_directories(data, ec);
    if (ec) return Refuse("cannot use the data folder " + data + ": " + ec.message());
    // Before anything in the folder is read: a second copy must not load what the first will overwrite.
    std::string lockError;
    switch (platform_->dataLock.Acquire(data, &lockError)) {
        case engine::FolderLock::Result::Held:
            break;
        case engine::FolderLock::Result::HeldElsewhere:
            return Refuse("another copy of the game is running on the data folder " + data +
                          "; close it first");
        case engine::FolderLock::Result::Failed:
            return Refuse("cannot use the data folder " + data + ": " + lockError);
    }
    fs::create_directories(cache, ec);
    engine::Application::SetPersistentDataPath(data);
    engine::Application::SetTemporaryCachePath(cache);
    if (!engine::PlayerPrefs::Open(data)) return Refuse("cannot use the data folder " + data);
    return true;
}

bool GameApp::SetUpPlatform() {
    engine::Application::SetHeadless(opt_.headless);
    if (opt_.headless) {
        // SDL picks its drivers from these variables, so they are set before SDL_Init. The 1
        // overwrites a value from the user's environment, which could otherwise bring up a real
        // display or sound device.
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
    // From here on the destructor owes an SDL_Quit, even if a later set-up step fails.
    platform_->sdlVideo = true;
    engine::Application::SetSystemMemorySize(SDL_GetSystemRAM());
    // The list runs by preference and ends with an entry whose language is null, so even the first
    // entry is checked. The caller frees the whole list with a single SDL_free.
    if (SDL_Locale* loc = SDL_GetPreferredLocales()) {
        if (loc[0].language) engine::Application::SetSystemLanguage(loc[0].language);
        SDL_free(loc);
    }
    // Gives the world a screen size to start from; SetUpRendering replaces it with the real size
    // of the target.
    engine::Screen::SetSize(kDefaultWidth, kDefaultHeight);
    return true;
}

bool GameApp::SetUpRendering() {
    // atoi gives 0 for text that is no number, and max lifts that to 1, so "abc", "0" and "-4" all
    // mean one thread.
    if (const char* threads = std::getenv("DEEPLUME_RENDER_THREADS"))
        engine::RenderSettings::SetRasterizerThreads(std::max(1, std::atoi(threads)));
    auto& render = world_->System<engine::RenderSystem>();
    if (opt_.headless) {
        platform_->target = render.CreateOffscreenTarget(kDefaultWidth, kDefaultHeight);
        // Nobody watches: a frame is drawn only for a capture (the last frame, the death picture).
        render.drawEveryFrame = false;
    } else {
        engine::RenderTarget::WindowOptions w;
        // The phone's portrait size, shrunk to fit the desktop when it is smaller; the game scales to
        // whatever the window becomes.
        w.title = GameIdentity::kTitle;
        w.width = kDefaultWidth;
        w.height = kDefaultHeight;
        SDL_Rect usable;
        // Nine tenths of the usable height leaves room for the window's frame. With 1080 usable,
        // the height becomes 972 and the width 972 * 720 / 1280 = 546, rounded down. With 1440
        // usable, nine tenths is 1296, so the full 720 x 1280 is kept.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h * 9 / 10 < w.height) {
            w.height = usable.h * 9 / 10;
            w.width = w.height * kDefaultWidth / kDefaultHeight;
        }
        platform_->target = render.CreateWindowTarget(w);
        if (!platform_->target) {
            std::fprintf(stderr,
                         "deeplume: cannot open a window.\nRun with --headless to play without one.\n");
            return false;
        }
    }
    // Only a failed offscreen target gets this far; a failed window has already returned with its
    // message.
    if (!platform_->target) return false;
    engine::Screen::SetSimulatedNotch(opt_.notch);
    render.AddOverlayPass(&engine::SimulatedNotchOverlay::Draw, engine::SimulatedNotchOverlay::Order);
    // The window may not have the size that was asked for, so the target's own size is used.
    // Screen and input get the same numbers, or touches would not line up with what is drawn.
    engine::Screen::SetSize(platform_->target->width(), platform_->target->height());
    auto& input = world_->System<engine::Input>();
    input.SetScreenSize(platform_->target->width(), platform_->target->height());
    return true;
}

bool GameApp::SetUpInput() {
    std::string error;
    if (!opt_.inputFile.empty() && !world_->System<engine::Input>().LoadScript(opt_.inputFile, &error))
        return Refuse(error);
    return true;
}

// Has no failure result, unlike the other set-up steps, so the start goes on whatever Open does.
void GameApp::SetUpAudio() {
    auto& audio = world_->System<engine::AudioSystem>();
    // The sounds are made at build time next to the executable.
    audio.SetSoundFolder(DEEPLUME_SOUND_DIR);
    audio.Open(opt_.headless);
    // Starts before the first scene is loaded, so that the recording covers the run from its first
    // frame.
    if (!opt_.audioFile.empty()) audio.StartRecording();
}

// A scene named by --scene takes the place of the start-up chain. Loading is only begun here:
// success means that the scene exists, and Loop watches firstScene_ to learn whether it could be
// built.
bool GameApp::LoadFirstScene() {
    std::string first = opt_.scene.empty() ? FirstScene() : opt_.scene;
    if (first.empty())
        return Refuse("the content folder " + engine::Resources::ContentRoot().string() +
                      " holds no scene to start in");
    if (!world_->scenes().SceneExists(first)) return Refuse("there is no scene '" + first + "'");
    firstScene_ = world_->scenes().LoadScene(first);
    return true;
}

void GameApp::Loop() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frame = 0;
    while (!world_->quitRequested()) {
        // Counts passes of the loop, paused ones included, so a run that its input script pauses
        // and never resumes still ends. The budget holds for windowed runs too.
        if (opt_.frames && frame >= *opt_.frames) break;
        // A quit found here does not cut the pass short: the frame below still runs, and the loop
        // condition ends the run afterwards.
        PumpEvents();
        float dt = kHeadlessFrame;
        if (!opt_.headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            // Moved on during paused passes as well, so that the first frame after a pause does
            // not get the whole pause as its time step.
            last = now;
        }
        // The window can change size at any time. Reading it after the events and before the step
        // gives the whole frame one size.
        if (platform_->target) {
            engine::Screen::SetSize(platform_->target->width(), platform_->target->height());
            world_->System<engine::Input>().SetScreenSize(platform_->target->width(),
                                                          platform_->target->height());
        }
        if (world_->applicationPaused()) {
            // In the background the game runs no frames, as on a phone.
            world_->IdleStep(dt);
            // Keeps a paused window from using a whole core, at about 60 passes a second. A
            // headless run does not wait.
            if (!opt_.headless) SDL_Delay(16);
        } else {
            world_->Step(dt);
            // The simulated notch comes and goes like a phone turned in the hand: the UI re-fits.
            static const int32_t notchKey = engine::Input::KeyFromName(kNotchKey);
            // Checked after the step, so a switch of the notch shows from the next frame on.
            if (world_->System<engine::Input>().GetKeyDown(notchKey))
                engine::Screen::SetSimulatedNotch(!engine::Screen::simulatedNotch());
        }
        ++frame;
        // The load may finish many frames after it was begun, so it is looked at on each pass
        // until it is done, then dropped so that the result is handled once. The reason given to
        // Abort makes Run return 1.
        if (firstScene_ && firstScene_->isDone()) {
            if (firstScene_->failed())
                world_->Abort("the scene '" + firstScene_->sceneName() +
                              "' could not be built (see the error above)");
            firstScene_.reset();
        }
    }
}

void GameApp::SetPaused(bool paused) {
    // Window events, application events and input commands all lead here and can repeat one
    // another. Asking for the current state does nothing, so the preferences are not saved a
    // second time.
    if (world_->applicationPaused() == paused) return;
    world_->SetApplicationFocus(!paused);
    world_->SetApplicationPaused(paused);
    // Going to the background may be the last thing the application does: keep what was done.
    if (paused) engine::PlayerPrefs::Save();
}

// Handles SDL's events first, then the commands that the input system hands out. Both go through
// SetPaused and RequestQuit, so a scripted pause or quit acts like a real one.
void GameApp::PumpEvents() {
    auto& input = world_->System<engine::Input>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                world_->RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                // Minimising stops the frames altogether; losing the focus is only reported to the
                // world, and the game runs on.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    SetPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                    SetPaused(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    world_->SetApplicationFocus(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    world_->SetApplicationFocus(true);
                break;
            default:
                break;
        }
        // Input sees every event, including those already acted on above.
        input.HandleSdlEvent(e);
    }
    engine::InputCommand command;
    while (input.PollCommand(command)) {
        switch (command) {
            case engine::InputCommand::Pause:
                SetPaused(true);
                break;
            case engine::InputCommand::Resume:
                SetPaused(false);
                break;
            case engine::InputCommand::Quit:
                world_->RequestQuit();
                break;
        }
    }
}

// Adds the run's frame count and clocks to the collected state at the top level, so they replace
// entries of the same name. An earlier file is overwritten.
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

// The snapshot, the picture and the sound are taken before ApplicationQuit, while the world is as
// the last frame left it. Preferences are saved last, to include changes made while quitting. An
// output that cannot be written is logged and does not change the exit code.
void GameApp::Shutdown() {
    WriteState();
    if (!opt_.captureFile.empty()) {
        if (!world_->System<engine::RenderSystem>().CaptureToPng(opt_.captureFile))
            Log::Error("deeplume: the capture " + opt_.captureFile + " could not be written");
    }
    if (!opt_.audioFile.empty()) {
        std::string error;
        if (!world_->System<engine::AudioSystem>().WriteRecording(opt_.audioFile, error))
            Log::Error("deeplume: the sound of the run could not be written to " + opt_.audioFile + ": " +
                       error);
    }
    world_->ApplicationQuit();
    // Whatever the player did since the last save is kept.
    engine::PlayerPrefs::Save();
}

// Returns 0 after a normal run, 1 when the folders or the first scene fail or the run was aborted,
// and 2 for trouble with the player identifier, the platform, rendering or the input script.
int GameApp::Run() {
    if (!SetUpFolders()) return 1;
    if (!opt_.signedInPlayer.empty() && !engine::GameServices::RememberPlayer(opt_.signedInPlayer)) {
        std::fprintf(stderr,
                     "deeplume: --signed-in takes a player identifier (printable, no blanks, not \"0\")\n");
        return 2;
    }
    if (!SetUpPlatform()) return 2;
    // Seeded before the world is built, so that random numbers drawn while it is set up repeat as
    // well. Without --seed the clock makes runs differ.
    engine::Random::InitState(
        opt_.seedGiven ? opt_.seed
                       : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    world_ = std::make_unique<engine::World>();
    if (!SetUpRendering()) return 2;
    if (!SetUpInput()) return 2;
    SetUpAudio();
    if (!LoadFirstScene()) return 1;
    Loop();
    Shutdown();
    // Looked at after Shutdown, so an aborted run still writes its state, picture and sound.
    if (!world_->abortReason().empty()) {
        Refuse(world_->abortReason());
        return 1;
    }
    return 0;
}
