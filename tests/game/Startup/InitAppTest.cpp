/*
 * Covers the way from the splash and intro animation through the first preferences to the loaded
 * game scene. Most checks read the result from outside: the preference file parsed as JSON, the
 * active scene's name or the captured log. Timed behaviour is driven by fixed steps of a sixtieth
 * of a second, so delays are checked by counting frames just short of and just past the due
 * moment. Tests that call the start-up directly need no step, while those on polling, loading and
 * animation depend on stepping the world.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/InitApp.h"
#include "game/Services/IntroFrames.h"
#include "game/Services/SplashScreen.h"
#include "game/Services/TextureSwapAnimation.h"
#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;
using namespace engine;
using Deeplume::Services::GameSaving::GameSaver;
using nlohmann::json;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The JSON kind a preference has in the file, which is its type for the store.
std::string Kind(const json& j) {
    // Integers and floats must be told apart, since a volume of 1.0 stored as the integer 1 would
    // have another type for the store. is_number_integer also accepts unsigned values, so 10 and
    // -3 are both "int".
    if (j.is_boolean()) return "bool";
    if (j.is_number_integer()) return "int";
    if (j.is_number_float()) return "float";
    if (j.is_string()) return "string";
    return j.is_null() ? "missing" : "other";
}

// Screen size and memory size are global, so they are saved in SetUp and put back in TearDown. The
// random seed is fixed to make each run repeat the same choices.
class StartupTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        UseOwnContent({"database"});
        // A minimal scene under the name the start-up loads, so that load tests can succeed with
        // the sandbox's own content.
        WriteContent("scenes/Survival_Legacy.json", R"({"objects":[{"name":"GameScene"}]})");
        oldWidth = Screen::width();
        oldHeight = Screen::height();
        oldMemory = Application::systemMemorySize();
        Random::InitState(1);
        world = std::make_unique<World>();
    }
    void TearDown() override {
        world.reset();
        Screen::SetSize(oldWidth, oldHeight);
        Application::SetSystemMemorySize(oldMemory);
    }

    // Adds a further object on each call. Tests that loop over cases therefore call the start-up
    // on a fresh component each time instead of reusing one with leftover state.
    InitApp* MakeInitApp(int version = 130) {
        SceneObject* o = world->CreateObject("InitApp");
        InitApp* init = o->AddComponent<InitApp>();
        init->version = version;
        init->legacyStarsKey = "TotalStars";
        return init;
    }
    // The intro quad with `count` frames of a small painted atlas.
    TextureSwapAnimation* MakeIntro(InitApp* init, int count) {
        Atlas& atlas = Atlas::Create("StartupTest");
        SceneObject* o = world->CreateObject("Intro");
        // Inactive until the renderer, the start-up component and all frames are set, because the
        // animation must not start with a partly filled list.
        o->SetActive(false);
        renderer = o->AddComponent<SpriteRenderer>();
        TextureSwapAnimation* anim = o->AddComponent<TextureSwapAnimation>();
        anim->thisRenderer = renderer;
        anim->initApp = init;
        for (int i = 0; i < count; ++i) {
            std::string name = "F" + std::to_string(i);
            atlas.AddSprite(name, 4, 4, [](float, float) { return Color::white(); });
            // Frames are named by path, atlas name first, for example "StartupTest/F0". The same
            // form is used later to look up the sprite on screen.
            anim->frames.push_back({"StartupTest/" + name});
        }
        o->SetActive(true);
        return anim;
    }
    json PrefsFile() {
        // Values live in memory until saved, so the file is written first to make it current.
        PlayerPrefs::Save();
        std::ifstream f(dir / PlayerPrefs::kFileName);
        // With exceptions turned off, a missing or broken file gives a discarded value instead of
        // a throw. That value is not an object, which the first-start test checks before it looks
        // up keys.
        return json::parse(f, nullptr, false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // Rounds to the nearest whole frame: 0.55 s gives 33 steps and 0.79 s gives 47. Adding 0.5
    // before the cast keeps a product like 32.9999 from losing a frame.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    std::string ActiveScene() const {
        const Scene* s = world->scenes().ActiveScene();
        // Without an active scene the name is empty, so comparisons with a scene name simply fail
        // instead of reading through a null pointer.
        return s ? s->name : std::string();
    }

    int oldWidth = 0, oldHeight = 0, oldMemory = 0;
    std::unique_ptr<World> world;
    SpriteRenderer* renderer = nullptr;
};

struct DefaultCase {
    const char* key;
    json value;
};
// Every preference of a first start, with its type and default.
const std::vector<DefaultCase>& Defaults() {
    // The kind of each literal matters as much as its value: 1.0 expects a float and 2 an integer.
    // The random tester flag is left out because only its type can be predicted.
    static const std::vector<DefaultCase> table = {
        {"SavedVersion", 130},
        {"SGO", false},
        {"HCSB", false},
        {"GPSU", false},
        {"SSIC", 2},
        {"GAC", 2},
        {"GAT", 0},
        {"LIT", 10},
        {"CWAI", false},
        {"LOF", 0},
        {"FOT", 0},
        {"HR", false},
        {"LRT", 0},
        {"TRP", 0},
        {"MusicVolume", 0.8},
        {"SfxVolume", 1.0},
        {"RE", false},
        {"OM", false},
        {"NPC", 3},
        {"AS1", ""},
        {"AS2", ""},
        {"AS3", ""},
    };
    return table;
}
}  // namespace

TEST_F(StartupTest, FirstStartWritesEveryDefaultWithItsType) {
    MakeInitApp(130)->InitGame();
    json file = PrefsFile();
    ASSERT_TRUE(file.is_object());
    for (const DefaultCase& d : Defaults()) {
        SCOPED_TRACE(d.key);
        ASSERT_TRUE(file.contains(d.key));
        const json& got = file[d.key];
        EXPECT_EQ(Kind(got), Kind(d.value));
        if (d.value.is_number_float()) {
            // Volumes pass through single precision on their way to the file, so 0.8 comes back
            // slightly off and needs a tolerance.
            EXPECT_NEAR(got.get<double>(), d.value.get<double>(), 1e-6);
        } else {
            EXPECT_EQ(got, d.value);
        }
    }
    EXPECT_EQ(Kind(file["ABTT"]), "bool");
    // The one extra entry is the tester flag checked above. An added preference needs a row in the
    // table, or this count fails.
    EXPECT_EQ(file.size(), Defaults().size() + 1) << file.dump() << "\nnothing else is written";
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges()) << "the store is saved at once";
}

TEST_F(StartupTest, TesterTypeIsACoinFlip) {
    int trues = 0;
    const int runs = 40;
    for (int seed = 1; seed <= runs; ++seed) {
        // Clears the flag stored by the previous turn, since a start-up keeps values that already
        // exist.
        PlayerPrefs::DeleteAll();
        Random::InitState(static_cast<uint64_t>(seed));
        MakeInitApp()->InitGame();
        trues += PlayerPrefs::GetBool("ABTT", false) ? 1 : 0;
    }
    // Of 40 runs, 9 to 31 must come out true. The seeds are fixed, so the outcome does not vary
    // from run to run.
    EXPECT_GT(trues, runs / 5);
    EXPECT_LT(trues, runs - runs / 5);
}

TEST_F(StartupTest, LaterStartsChangeNoStoredValue) {
    // Values that differ from the defaults, one of them even of another type than the default's.
    const std::vector<DefaultCase> stored = {
        {"SavedVersion", 110},
        {"SGO", true},
        {"HCSB", true},
        {"GPSU", true},
        {"SSIC", 0},
        {"GAC", 7},
        {"GAT", 12},
        {"LIT", 99},
        {"CWAI", true},
        {"LOF", 1},
        {"FOT", 1},
        {"HR", true},
        {"LRT", 600},
        {"TRP", 2},
        {"MusicVolume", 0.25},
        {"SfxVolume", "loud"},
        {"RE", true},
        {"OM", true},
        {"NPC", 0},
        {"AS1", "Magnet"},
        {"AS2", "Stun"},
        {"AS3", ""},
        {"ABTT", false},
    };
    for (const DefaultCase& s : stored) {
        // Chooses the setter by the JSON kind, so that each value is stored with the type written
        // in the table, including the text under a volume key.
        if (s.value.is_boolean())
            PlayerPrefs::SetBool(s.key, s.value.get<bool>());
        else if (s.value.is_number_integer())
            PlayerPrefs::SetInt(s.key, s.value.get<int>());
        else if (s.value.is_number_float())
            PlayerPrefs::SetFloat(s.key, s.value.get<float>());
        else
            PlayerPrefs::SetString(s.key, s.value.get<std::string>());
    }
    // Taken from the file rather than from the table, so both sides of the later comparison have
    // gone through the same storing and rounding.
    json before = PrefsFile();
    InitApp* init = MakeInitApp(130);
    init->InitGame();
    EXPECT_EQ(PrefsFile(), before);
    // The component was created with version 130, so 110 can only have come from the store.
    EXPECT_EQ(init->savedVersion, 110) << "the stored version is read back";
}

TEST_F(StartupTest, LegacyStarBalanceMovesOnceAndWithinTheWallet) {
    struct Case {
        const char* name;
        json stars;   // null: no "Stars" yet
        json legacy;  // the legacy entry as stored
        json starsAfter;
        bool legacyKept;
    };
    // Each row starts from an empty store. A null in the balance column means no entry, both
    // before and after: the text "forty" creates no balance and stays where it was, while 5000 is
    // moved as 999 and its old entry disappears.
    const Case cases[] = {
        {"moved", nullptr, 40, 40, false},
        {"Stars already there", 7, 40, 7, true},
        {"above the cap", nullptr, 5000, 999, false},
        {"negative", nullptr, -3, 0, false},
        {"not an integer", nullptr, "forty", nullptr, true},
        {"a float", nullptr, 2.5, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        if (!c.stars.is_null()) PlayerPrefs::SetInt("Stars", c.stars.get<int>());
        if (c.legacy.is_number_integer())
            PlayerPrefs::SetInt("TotalStars", c.legacy.get<int>());
        else if (c.legacy.is_number_float())
            PlayerPrefs::SetFloat("TotalStars", c.legacy.get<float>());
        else
            PlayerPrefs::SetString("TotalStars", c.legacy.get<std::string>());
        // Read back from the file because a float such as 2.5 should be compared in its stored
        // form, not in the form of the table.
        json legacyBefore = PrefsFile()["TotalStars"];
        MakeInitApp()->InitGame();
        json file = PrefsFile();
        // A missing balance is turned into a null value, which lets one comparison handle both
        // present and absent entries.
        EXPECT_EQ(file.contains("Stars") ? file["Stars"] : json(), c.starsAfter);
        EXPECT_EQ(file.contains("TotalStars"), c.legacyKept);
        if (c.legacyKept) {
            EXPECT_EQ(file["TotalStars"], legacyBefore) << "a refused entry is left as it was";
        }
    }
}

TEST_F(StartupTest, QualityNeedsATallScreenAndAGigabyte) {
    struct Case {
        int height, memoryMb, level;
    };
    // The pairs sit on both sides of each limit: 512 px fails and 513 passes, 1023 MB fails and
    // 1024 passes. The last row fails on both counts.
    const Case cases[] = {{512, 4096, 0}, {513, 1024, 1}, {1280, 1023, 0}, {1280, 1024, 1}, {400, 512, 0}};
    for (const Case& c : cases) {
        Screen::SetSize(720, c.height);
        Application::SetSystemMemorySize(c.memoryMb);
        // A value that no case expects, so a start-up that sets no level cannot pass on the level
        // left by the previous row.
        Application::SetQualityLevel(-1);
        MakeInitApp()->Init();
        EXPECT_EQ(Application::qualityLevel(), c.level) << c.height << " px, " << c.memoryMb << " MB";
    }
}

TEST_F(StartupTest, StartUpRunsOnceTheLastFrameIsShown) {
    // With N frames the start-up runs 0.5 + 0.03 x (N - 1) s after the scene starts (each 0.03-s wait
    // ends at a frame, so later at 60 frames per second).
    for (int count : {1, 12}) {
        SCOPED_TRACE(count);
        // The old world goes first, so that the previous turn's intro cannot run on and write
        // preferences into this one.
        world.reset();
        world = std::make_unique<World>();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(0.0f);  // the animation sets it back to 1 itself
        InitApp* init = MakeInitApp();
        TextureSwapAnimation* anim = MakeIntro(init, count);
        // One frame is due at 0.5 s, twelve at 0.5 + 0.03 x 11 = 0.83 s.
        const float due = 0.5f + 0.03f * static_cast<float>(count - 1);
        Frames(1);
        EXPECT_FALSE(renderer->enabled()) << "hidden until the first frame";
        // With twelve frames this adds 47 steps to the one above, 48 in all or 0.8 s, which is
        // just short of 0.83 s.
        Seconds(due - 0.04f);
        // The stored version serves as the sign that the start-up has run, which works because the
        // store was emptied at the top of the loop.
        EXPECT_FALSE(PlayerPrefs::HasKey(InitApp::SavedVersionKey));
        EXPECT_FALSE(anim->animFinished);
        // A 0.03-s wait is 1.8 frames and can take 2, so half a frame per wait is allowed on top
        // of the margin. For twelve frames that is 10 more steps, 58 in all or about 0.97 s.
        Seconds(0.04f + 0.04f + kFrame * 0.5f * static_cast<float>(count - 1));
        EXPECT_TRUE(PlayerPrefs::HasKey(InitApp::SavedVersionKey));
        EXPECT_TRUE(anim->animFinished);
        EXPECT_EQ(anim->totalFrames, count);
        EXPECT_TRUE(renderer->enabled());
        EXPECT_EQ(renderer->currentSprite(), Atlas::FindSprite("StartupTest/F" + std::to_string(count - 1)))
            << "the last frame stays on screen";
    }
}

TEST_F(StartupTest, AnimationWithoutFramesStillStartsTheGame) {
    LogCapture log;
    InitApp* init = MakeInitApp();
    MakeIntro(init, 0);
    // Comes to 33 steps, slightly more than the 0.5 s after which an intro of one frame starts the
    // game.
    Seconds(0.55f);
    EXPECT_TRUE(PlayerPrefs::HasKey(InitApp::SavedVersionKey));
    EXPECT_TRUE(log.Contains("no frames"));
}

TEST_F(StartupTest, GameSceneLoadsWithinAPollOfTheServiceBeingReady) {
    SceneObject* service = world->CreateObject("GameSaver");
    GameSaver* saver = service->AddComponent<GameSaver>();
    saver->SetEnabled(false);  // its start, which makes it ready, waits until it is enabled again
    MakeInitApp()->InitGame();
    // Two seconds of polling without a ready service, to show that the scene load really waits for
    // it.
    Seconds(2.0f);
    ASSERT_FALSE(saver->Ready());
    EXPECT_NE(ActiveScene(), "Survival_Legacy");
    saver->SetEnabled(true);
    Frames(1);
    ASSERT_TRUE(saver->Ready());
    // One poll interval, then the two frames an asynchronous load takes.
    Seconds(InitApp::kReadyPollInterval);
    Frames(3);
    EXPECT_EQ(ActiveScene(), "Survival_Legacy");
    EXPECT_TRUE(GameSaver::HasInstance()) << "the service survives the load";
}

TEST_F(StartupTest, ServiceThatNeverGetsReadyIsGivenUpAfterTheTimeout) {
    LogCapture log;
    SceneObject* service = world->CreateObject("GameSaver");
    service->AddComponent<GameSaver>()->SetEnabled(false);
    InitApp* init = MakeInitApp();
    // Set before the start-up is called, and short enough to step through quickly.
    init->readyTimeout = 3.0f;
    init->InitGame();
    // The waiting time is counted from the end of the load delay. At 2.8 s neither the load nor
    // the error may have happened; the 0.4 s below pass the 3-s limit.
    Seconds(InitApp::kLoadDelay + 2.8f);
    EXPECT_NE(ActiveScene(), "Survival_Legacy");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Seconds(0.4f);
    EXPECT_EQ(ActiveScene(), "Survival_Legacy");
    EXPECT_TRUE(log.Contains("not ready after 3 s"));
}

TEST_F(StartupTest, SplashGoesToInitAfterASecond) {
    WriteContent("scenes/Init.json", R"({"objects":[{"name":"InitScene"}]})");
    world->CreateObject("Splash")->AddComponent<SplashScreen>();
    // 57 steps, still under a second. The 6 steps that follow make 63, or 1.05 s, which includes
    // time for the scene to load.
    Seconds(0.95f);
    EXPECT_NE(ActiveScene(), "Init");
    Seconds(0.1f);
    EXPECT_EQ(ActiveScene(), "Init");
}

TEST_F(StartupTest, IntroFramesBrightenAndStayInsideTheQuad) {
    // The emblem's centre brightens frame after frame; its border stays dark so the quad never shows.
    float previous = 0.0f;
    // The progress values must rise, since each alpha is compared with the one before it.
    for (float p : {0.1f, 0.4f, 0.7f, 1.0f}) {
        Color centre = IntroFrames::Emblem(0.0f, -0.15f, p);
        EXPECT_GE(centre.a, previous) << p;
        if (p == 0.1f) {
            EXPECT_LT(centre.a, 0.5f) << "the first frame is still dim";
        }
        previous = centre.a;
        // Five points along each of the edges y = 0.99 and x = 0.99, checked at each progress
        // value and not just in the dim first frame.
        for (float t : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            EXPECT_LT(IntroFrames::Emblem(t, 0.99f, p).a, 0.02f);
            EXPECT_LT(IntroFrames::Emblem(0.99f, t, p).a, 0.02f);
        }
    }
    SceneObject* o = world->CreateObject("Frames");
    o->SetActive(false);
    IntroFrames* frames = o->AddComponent<IntroFrames>();
    frames->atlas = "StartupTestIntro";
    frames->frameCount = 3;
    frames->frameSize = 32;
    // Activation alone has to paint the frames: the sprites are looked up right after it, without
    // a world step in between.
    o->SetActive(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(Atlas::FindSprite("StartupTestIntro/" + IntroFrames::FrameName(i)), nullptr);
    EXPECT_GT(previous, 0.9f) << "the last frame is fully lit";
    // The number is padded to two digits. The index 3 lies past the three frames painted above, so
    // the name depends only on the number.
    EXPECT_EQ(IntroFrames::FrameName(3), "Frame03");
}
