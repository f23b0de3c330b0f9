#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/GameServices.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Analytics/AnalyticsToolkit.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Screenshots/ScreenshotController.h"
#include "game/Services/Social/NativeSharingUtility.h"
#include "game/UI/Buttons/ButtonShareScore.h"

namespace fs = std::filesystem;
using Deeplume::Services::GameSaving::GameSaver;
using engine::GameServices;

namespace {

// The game-over window over a real death: the window tree, a saved-game service, a player (a red disc
// away from the origin) with the screenshot camera, the watermark of the game's own template, a render
// target, and a signed-in player whose posted scores the test reads back.
class GameOverTest : public WindowsTest {
protected:
    void SetUp() override {
        oldCache = engine::Application::temporaryCachePath();
        fs::create_directories(dir / "cache");
        engine::Application::SetTemporaryCachePath((dir / "cache").string());
        engine::Application::SetVersion("1.3.0");
        engine::PlayerPrefs::SetBool("LegacySaveDataConverted", true);
        GameServices::Reset();
        GameServices::Configure({}, {"board"});
        ASSERT_TRUE(GameServices::RememberPlayer("p1"));
        WindowsTest::SetUp();
        ui->Ombrel_Instance->LEADERBOARD_ID = "board";
        GameServices::SignInSilently([](engine::GameServicesStatus) {});
        Frames(2);
        ASSERT_TRUE(GameServices::IsSignedIn());
        AnalyticsToolkit::SetListener([this](std::string_view name, const AnalyticsToolkit::Params& params) {
            events.push_back({std::string(name), params});
        });
    }
    void TearDown() override {
        AnalyticsToolkit::SetListener(nullptr);
        WindowsTest::TearDown();
        engine::Application::SetTemporaryCachePath(oldCache);
    }
    void AddToScene(engine::SceneObject& manager) override {
        auto& rs = world->System<engine::RenderSystem>();
        rs.CreateOffscreenTarget(720, 1280);
        rs.drawEveryFrame = false;  // the pictures are drawn by their cameras on demand
        engine::SceneObject* service = world->CreateObject("GameSaver");
        saver = service->AddComponent<GameSaver>();
        engine::SceneObject* player = world->CreateObject("Player");
        player->transform.SetPosition({5, 5, 0});
        auto* body = player->AddComponent<engine::ShapeRenderer>();
        body->shape = engine::ShapeType::Circle;
        body->radius = 0.5f;
        body->lit = false;
        body->fillColor = engine::Color::red();
        hub->Player = player;
        auto* camera = world->CreateObject("Screenshot Camera")->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = engine::Color::black();
        engine::SceneObject* watermark = world->Instantiate("DeathWatermark");
        ASSERT_NE(watermark, nullptr);
        shots = manager.AddComponent<ScreenshotController>();
        shots->ScreenshotCamera = camera;
        shots->WatermarkCamera = watermark->GetComponent<engine::Camera>();
    }

    // A run that ends with this score and stars gained, until the window has settled.
    void EndRun(int score, int stars = 0) {
        hub->OnNewGame.Raise();
        hub->curScore = score;
        hub->starsCollected = stars;
        hub->GameOver();
        Seconds(1.5f);
    }
    void Replay() {
        hub->Restart();
        Seconds(2.0f);
        ASSERT_EQ(ui->activeMenu, Menu::main);
        Seconds(1.5f);  // the main menu's lock
    }
    ButtonShareScore* ShareButton() {
        engine::Transform* b = tree->transform.Find("GameOverPanel/GameOverShareButton");
        return b ? b->gameObject().GetComponent<ButtonShareScore>() : nullptr;
    }
    fs::path CacheFile() const {
        return fs::path(engine::Application::temporaryCachePath()) / NativeSharingUtility::kFileName;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int Sent(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name;
        return n;
    }
    // Pixels of the lower band of the picture, where the watermark writes the score, that are near white.
    static int WhiteInScoreBand(const engine::Image& img) {
        int n = 0;
        for (int y = img.height * 4 / 5; y < img.height; ++y)
            for (int x = img.width / 2; x < img.width; ++x) {
                const uint8_t* p = img.Pixel(x, y);
                n += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return n;
    }

    std::string oldCache;
    GameSaver* saver = nullptr;
    ScreenshotController* shots = nullptr;
    std::vector<std::pair<std::string, AnalyticsToolkit::Params>> events;
};

}  // namespace

// One run after another: the score posted once and saved, the best of the saved game before the run or
// the new-best mark, and the star label counting from the balance at the game over.
TEST_F(GameOverTest, EachRunShowsItsScoreTheBestAndTheStarsGained) {
    OnMainMenu();
    struct Case {
        const char* name;
        int score, stars;
        bool newBest;
        int bestShown;
        const char* starsAtOnce;
        const char* starsAfterCount;
    } cases[] = {
        {"a first run beats no best", 12, 0, true, 12, "005", "005"},
        {"below the best", 7, 3, false, 12, "+3", "008"},
        {"equal to the best is no new best", 12, 0, false, 12, "008", "008"},
        {"above the best", 40, 2, true, 40, "+2", "010"},
    };
    engine::PlayerPrefs::SetInt("Stars", 5);
    size_t posted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stars collected during the run are already in the wallet when it ends.
        engine::PlayerPrefs::SetInt("Stars", Wallet::Stars() + c.stars);
        hub->OnNewGame.Raise();
        hub->curScore = c.score;
        hub->starsCollected = c.stars;
        hub->GameOver();
        Frames(1);
        EXPECT_EQ(ui->starsWonLabel->text(), c.starsAtOnce);
        Seconds(1.5f);
        ASSERT_EQ(ui->activeMenu, Menu::gameOver);
        EXPECT_EQ(ui->GameOverScoreLbl->text(), std::to_string(c.score));
        EXPECT_EQ(ui->newHighscoreD->activeSelf(), c.newBest);
        EXPECT_EQ(ui->bestScoreD->activeSelf(), !c.newBest);
        if (!c.newBest) {
            EXPECT_EQ(ui->bestScoreLbl->text(), std::to_string(c.bestShown));
        }
        EXPECT_EQ(saver->CurrentSavedGame().Highscore, c.bestShown);
        EXPECT_NE(engine::PlayerPrefs::GetString("Autosave_V2")
                      .find("\"Highscore\":" + std::to_string(c.bestShown)),
                  std::string::npos)
            << "the best is on disk";
        Seconds(1.6f);
        EXPECT_EQ(ui->starsWonLabel->text(), c.starsAfterCount);
        auto scores = GameServices::Scores("board");
        ASSERT_EQ(scores.size(), ++posted) << "the score is posted once a run";
        EXPECT_EQ(scores.back().score, c.score);
        Replay();
    }
}

// The picture of the death is shown on the window, and a second copy carries the run's score: the
// picture itself where the watermark leaves it, the score written over its lower band.
TEST_F(GameOverTest, TheDeathPictureIsShownAndItsCopyCarriesTheScore) {
    OnMainMenu();
    EndRun(7);
    ASSERT_EQ(shots->picturesTaken(), 1);
    ASSERT_TRUE(shots->deathPictureTaken());
    engine::UITexture* onWindow = ui->ScreenshotContainer.Get();
    ASSERT_NE(onWindow, nullptr);
    EXPECT_TRUE(onWindow->hasTexture());
    ASSERT_TRUE(shots->HasWatermark());
    EXPECT_EQ(shots->watermarkName(), "DeeplumeScore7");
    EXPECT_TRUE(ui->ScreenshotWidgetTexture->hasTexture()) << "the view shows the copy";
    EXPECT_FALSE(shots->WatermarkCamera->enabled());

    const engine::Image& picture = shots->DeathScreenshotTex;
    const engine::Image& copy = shots->WatermarkedTex;
    ASSERT_EQ(copy.width, shots->screenshotSize);
    ASSERT_EQ(copy.height, shots->screenshotSize);
    ASSERT_EQ(copy.channels, 3);
    int side = copy.width;
    for (auto [x, y] : {std::pair{side / 2, side / 2}, std::pair{8, 8}}) {
        const uint8_t *a = picture.Pixel(x, y), *b = copy.Pixel(x, y);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(a[ch], b[ch], 2) << x << "," << y;
    }
    EXPECT_EQ(picture.Pixel(side / 2, side / 2)[0], 255) << "the picture is of the player";
    EXPECT_EQ(WhiteInScoreBand(picture), 0);
    int sevenWhite = WhiteInScoreBand(copy);
    EXPECT_GT(sevenWhite, 50) << "the score is written on the copy";

    engine::Image first = copy;
    Replay();
    EXPECT_FALSE(shots->HasWatermark()) << "a new run has no copy yet";
    EndRun(1234);
    EXPECT_EQ(shots->watermarkName(), "DeeplumeScore1234");
    EXPECT_GT(WhiteInScoreBand(shots->WatermarkedTex), sevenWhite) << "four digits cover more than one";
    EXPECT_NE(first.pixels, shots->WatermarkedTex.pixels);

    // A death that got no picture (here the camera is gone) shows and shares none, not the last one.
    Replay();
    world->Destroy(&shots->ScreenshotCamera->gameObject());
    Frames(1);
    EndRun(2);
    EXPECT_FALSE(shots->deathPictureTaken());
    EXPECT_FALSE(onWindow->hasTexture());
    EXPECT_FALSE(shots->HasWatermark());
}

// The share control sends the copy of this death, read at the tap, through the platform's own sheet
// only; the analytics note its first tap; a held lock or a copy not yet composed shares nothing.
TEST_F(GameOverTest, AShareSendsTheCopyReadAtTheTap) {
    OnMainMenu();
    ButtonShareScore* button = ShareButton();
    ASSERT_NE(button, nullptr);
    auto& sheet = engine::ShareSheet::Get();

    hub->OnNewGame.Raise();
    hub->curScore = 3;
    hub->GameOver();
    Frames(2);
    button->OnClick();  // before the copy is composed: the previous run's must not go out
    Frames(1);
    EXPECT_FALSE(fs::exists(CacheFile()));
    Seconds(1.5f);
    int taps = Sent("buttonShareScore");
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    EXPECT_EQ(button->textToShare, ui->scoreTextToShare);

    struct Case {
        ButtonShareScore::shareModes mode;
        bool shares;
    } cases[] = {{ButtonShareScore::shareModes::Facebook, false},
                 {ButtonShareScore::shareModes::Whatsapp, false},
                 {ButtonShareScore::shareModes::Intent, true},
                 {ButtonShareScore::shareModes::Intent, true}};
    int shared = 0;
    for (const Case& c : cases) {
        button->shareMode = c.mode;
        button->OnClick();
        Frames(1);
        shared += c.shares;
        EXPECT_EQ(fs::exists(CacheFile()), shared > 0) << ButtonShareScore::ShareModeName(c.mode);
    }
    std::vector<uint8_t> png = shots->WatermarkedTex.EncodePng();
    EXPECT_EQ(Read(CacheFile()), std::string(png.begin(), png.end())) << "the watermarked copy";
    ASSERT_FALSE(sheet.lastShared().empty());
    EXPECT_EQ(Read(sheet.lastShared()), Read(CacheFile()));
    EXPECT_EQ(std::distance(fs::directory_iterator(sheet.lastShared().parent_path()), {}), shared);
    EXPECT_EQ(Sent("buttonShareScore"), taps + 1) << "the first tap since the window opened only";

    ui->UILock = true;
    button->OnClick();
    Frames(1);
    EXPECT_EQ(std::distance(fs::directory_iterator(sheet.lastShared().parent_path()), {}), shared)
        << "nothing while a window moves";
    ui->UILock = false;

    // Shown again (back from the shop), the button notes its next first tap.
    button->gameObject().SetActive(false);
    button->gameObject().SetActive(true);
    button->OnClick();
    EXPECT_EQ(Sent("buttonShareScore"), taps + 2);
    // Its answer comes after the window has gone: nothing is left to update.
    world->Destroy(&button->gameObject());
    Frames(2);
    EXPECT_EQ(ui->activeMenu, Menu::gameOver);
}

// A picture that cannot be written is reported once and opens no sheet; the window works on.
TEST_F(GameOverTest, APictureThatCannotBeWrittenSharesNothing) {
    OnMainMenu();
    EndRun(5);
    engine::Application::SetTemporaryCachePath((dir / "no-such-folder").string());
    engine::LogCapture log;
    ShareButton()->OnClick();
    Frames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(engine::ShareSheet::Get().lastShared().empty());
    EXPECT_EQ(ui->activeMenu, Menu::gameOver);
    Replay();
}

// The death-screenshot view opens over the game-over window only while the run is over, counts its
// first use, and never leaves the windows locked, not even when its slide is cut short.
TEST_F(GameOverTest, TheScreenshotViewOpensOverTheGameOverAndGivesTheLockBack) {
    OnMainMenu();
    ui->ShowScreenshotWindow();
    EXPECT_EQ(ui->activeMenu, Menu::main);
    EXPECT_FALSE(ui->UILock) << "no death to show";

    hub->causeOfDeath = DeathType::Spike;
    EndRun(9);
    ui->ShowScreenshotWindow();
    EXPECT_EQ(ui->activeMenu, Menu::deathScreenshot);
    EXPECT_TRUE(ui->UILock);
    EXPECT_TRUE(engine::PlayerPrefs::GetBool("HCSB", false));
    ASSERT_EQ(Sent("window_deathScreenshot"), 1);
    const auto& params = events.back().second;
    EXPECT_EQ(params,
              (AnalyticsToolkit::Params{{"difficulty", "0"}, {"score", "9"}, {"causeOfDeath", "Spike"}}));
    engine::Tweens::Get().KillAll();  // a clear-all mid-slide drops the completion
    Frames(2);
    EXPECT_FALSE(ui->UILock);
    ui->ShowScreenshotWindow();
    EXPECT_EQ(Sent("window_deathScreenshot"), 1) << "already open";

    ui->CloseScreenshotWindow();
    Seconds(0.8f);
    EXPECT_EQ(ui->activeMenu, Menu::gameOver);
    EXPECT_FALSE(ui->ScreenshotWidget->activeSelf());
    EXPECT_TRUE(ui->GameOverPanel->activeSelf());
    EXPECT_FALSE(ui->UILock);
    Replay();
}

// A replay that finds the rate prompt due shows it over the frozen game, and its answer leads on to the
// restart.
TEST_F(GameOverTest, TheRatePromptComesBeforeTheRestartWhenDue) {
    OnMainMenu();
    EndRun(4);
    hub->TimePlayed = 61;
    hub->Restart();
    Seconds(1.0f);
    EXPECT_EQ(ui->activeMenu, Menu::incentive);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TRP", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LRT", 0), 61);
    ui->DeclineRatePopUp();
    Seconds(2.0f);
    EXPECT_FALSE(engine::PlayerPrefs::GetBool("HR", true));
    EXPECT_EQ(ui->activeMenu, Menu::main) << "the restart followed";
    EXPECT_FALSE(hub->gameOver);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}
