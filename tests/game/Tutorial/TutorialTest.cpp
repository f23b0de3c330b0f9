/*
 * Checks the intro tutorial from a saved record to its end. TutorialTest starts the saved-game
 * service from a chosen record, then wakes a manager object carrying both TutorialManager and
 * GameManager, and steps frames to let time pass. The tests then drive the tutorial through the
 * hub's events and flags and look at the hint, the flags and the saved list. The trigger tests
 * build on that fixture, adding a step object whose OnTriggerEnter2D is called directly, so no
 * physical overlap is needed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/Services/Tutorial/TutorialTrigger.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestTypes.h"

using namespace engine;
using Deeplume::Services::GameSaving::GameSaver;

namespace {

// Notes the messages a tutorial step sends it.
class StepJournal : public Component {
public:
    std::vector<std::string> heard;
    void Ping() { heard.push_back("Ping"); }
    // Messages are sent by name, so the method has to be registered under the same text that a
    // trigger carries in targetFunction.
    static void Reflect(TypeBuilder<StepJournal>& t) { t.Message("Ping", &StepJournal::Ping); }
};

constexpr float kFrame = 1.0f / 60.0f;

// The hub's object with its tutorial manager and a swipe hint, over a saved-game service started from
// the given local record (none: a first start).
class TutorialTest : public testsupport::Sandbox {
protected:
    void TearDown() override { world.reset(); }

    // The order matters here. The record goes into the preferences before the game saver is first
    // asked for, and the saver must be ready before the manager wakes, since the tutorial's flags
    // depend on the saved list. An empty record writes nothing.
    void StartGame(const std::string& record) {
        AchievementsIds::Load();
        Resources::SetGeneratedRoot({});
        PlayerPrefs::SetBool(SaveKey::LegacySaveDataConverted, true);
        if (!record.empty()) PlayerPrefs::SetString(SaveKey::Autosave_V2, record);
        world = std::make_unique<World>();
        saver = GameSaver::Instance();
        Frames(1);
        ASSERT_TRUE(saver->Ready());
        manager = world->CreateObject("Manager");
        manager->tag = "GameManager";
        // The object stays inactive while it is put together, so its components wake with the hint
        // and the hub's settings already in place.
        manager->SetActive(false);
        tutorial = manager->AddComponent<TutorialManager>();
        hub = manager->AddComponent<GameManager>();
        hub->loadStartChunk = false;
        hint = world->CreateObject("SwipeHint");
        hint->SetActive(false);
        tutorial->SwipeHint = hint;
        manager->SetActive(true);
        // This frame already counts towards the hint's delay, so a test's own waiting starts one
        // frame in.
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // Adding a half rounds to the nearest whole frame; plain truncation could lose one to float
    // error. 2.9 s becomes 174 frames and 0.2 s becomes 12.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Returns a copy, so a list taken earlier does not follow later saves.
    std::vector<std::string> SavedTutorials() const { return saver->CurrentSavedGame().Tutorials; }

    std::unique_ptr<World> world;
    GameSaver* saver = nullptr;
    SceneObject* manager = nullptr;
    SceneObject* hint = nullptr;
    TutorialManager* tutorial = nullptr;
    GameManager* hub = nullptr;
};

const std::string kIntroDone = R"({"Version":120,"Tutorials":["Intro"]})";

}  // namespace

TEST_COMPONENTS(StepJournal);

TEST_F(TutorialTest, AFirstStartPlaysTheTutorialAndShowsTheSwipeHintAfterThreeSeconds) {
    StartGame("");
    EXPECT_TRUE(tutorial->MustPlayIntroTutorial);
    EXPECT_TRUE(tutorial->inTutorial);
    // Together with the frame run by StartGame this comes to about 2.92 s, just short of the
    // delay; the next 0.2 s carries it past 3 s.
    Seconds(2.9f);
    EXPECT_FALSE(hint->activeSelf()) << "the hint waits 3 s";
    Seconds(0.2f);
    EXPECT_TRUE(hint->activeSelf());
    // The hint appeared around 3 s, so by now its 0.3 s of growth is over and the scale must have
    // settled at 1.
    Seconds(0.4f);
    EXPECT_NEAR(hint->transform.LocalScale().x, 1.0f, 1e-3f) << "grown from 0.01 in 0.3 s";
}

TEST_F(TutorialTest, ASavedIntroMeansNoTutorialAndNoHint) {
    StartGame(kIntroDone);
    EXPECT_FALSE(tutorial->MustPlayIntroTutorial);
    EXPECT_FALSE(tutorial->inTutorial);
    // Waiting well beyond the 3 s delay shows that the hint is not merely late.
    Seconds(4.0f);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(TutorialTest, ThePlayerLeavingTheEggBeforeTheDelayKeepsTheHintAway) {
    StartGame("");
    Seconds(1.0f);
    // Setting the flag directly stands for the player leaving the egg. The total of 4 s passes the
    // moment when the hint would have come up.
    hub->playing = true;
    Seconds(3.0f);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(TutorialTest, EndingTheTutorialSavesIntroOnceAndTheNextResetPlaysNoTutorial) {
    StartGame("");
    tutorial->EndTutorial();
    // The second call must not add a second "Intro" to the list.
    tutorial->EndTutorial();
    EXPECT_EQ(SavedTutorials(), std::vector<std::string>{"Intro"});
    // No frame is stepped before this look at the stored text, so a save put off until later would
    // fail here.
    EXPECT_NE(PlayerPrefs::GetString(SaveKey::Autosave_V2).find("\"Intro\""), std::string::npos)
        << "saved at once";
    EXPECT_TRUE(PlayerPrefs::GetBool(SaveKey::AchievementTutorialFinished, false));
    EXPECT_FALSE(tutorial->MustPlayIntroTutorial);
    // The reset works out inTutorial afresh from MustPlayIntroTutorial, which ending the tutorial
    // has cleared.
    hub->OnGameReset.Raise();
    EXPECT_FALSE(tutorial->inTutorial);
    Seconds(4.0f);
    EXPECT_FALSE(hint->activeSelf());
}

// "Play the tutorial again" sets the flags before the reset; the reset then sets the tutorial up anew.
TEST_F(TutorialTest, ATutorialAskedForAgainRunsFromTheNextReset) {
    StartGame(kIntroDone);
    tutorial->MustPlayIntroTutorial = true;
    hub->OnGameReset.Raise();
    EXPECT_TRUE(tutorial->inTutorial);
    // The 3 s delay runs again from the reset, so 3.2 s is enough for the hint to show.
    Seconds(3.2f);
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(TutorialTest, AGameOverWithdrawsTheStarPermission) {
    StartGame("");
    manager->SendMessage("TutorialAllowUseOfStar");
    EXPECT_TRUE(tutorial->tutorialCanUseStar);
    hub->OnGameOver.Raise();
    EXPECT_FALSE(tutorial->tutorialCanUseStar);
}

namespace {

// A tutorial step with a trigger area, and bodies to swim into it.
class TutorialTriggerTest : public TutorialTest {
protected:
    // The settings are applied while the object is inactive, because the step acts on them as it
    // wakes: its objects are switched the other way at that moment. Filling them in after
    // activation would be too late.
    TutorialTrigger* MakeTrigger(const std::function<void(TutorialTrigger&)>& configure) {
        SceneObject* o = world->CreateObject("Step");
        o->SetActive(false);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetIsTrigger(true);
        TutorialTrigger* t = o->AddComponent<TutorialTrigger>();
        configure(*t);
        o->SetActive(true);
        return t;
    }
    Collider2D* Swimmer(const std::string& tag) {
        SceneObject* o = world->CreateObject(tag);
        o->tag = tag;
        return o->AddComponent<CircleCollider2D>();
    }
};

}  // namespace

TEST_F(TutorialTriggerTest, FiresOnceUnlessRepeatableAndOnlyForThePlayerWhenAsked) {
    struct Case {
        const char* what;
        bool repeatable;
        bool onlyPlayer;
        const char* tag;
        int entries;
        int expectedFires;
    };
    // Three entries fire once for a plain step and three times for a repeatable one. With
    // onlyPlayer set the Prey tag never fires, and without it the once-only rule still holds.
    const Case cases[] = {
        {"once", false, true, "Player", 3, 1},
        {"repeatable", true, true, "Player", 3, 3},
        {"a creature, player only", false, true, "Prey", 2, 0},
        {"a creature, anyone", false, false, "Prey", 2, 1},
    };
    for (const Case& c : cases) {
        StartGame("");
        SceneObject* target = world->CreateObject("Target");
        auto* journal = target->AddComponent<StepJournal>();
        TutorialTrigger* step = MakeTrigger([&](TutorialTrigger& t) {
            t.repeatable = c.repeatable;
            t.onlyPlayer = c.onlyPlayer;
            t.targetObject = target;
            t.targetFunction = "Ping";
        });
        Collider2D* swimmer = Swimmer(c.tag);
        for (int i = 0; i < c.entries; ++i) step->OnTriggerEnter2D(*swimmer);
        EXPECT_EQ(static_cast<int>(journal->heard.size()), c.expectedFires) << c.what;
        // StartGame creates its new world before the assignment releases the old one, so dropping
        // the world here keeps two from overlapping.
        world.reset();
    }
}

// A spent step is rearmed in two ways, by the ResetTrigger message and by switching its object off
// and on. The three messages heard are the first firing plus one after each of these.
TEST_F(TutorialTriggerTest, ARearmedStepFiresAgain) {
    StartGame("");
    SceneObject* target = world->CreateObject("Target");
    auto* journal = target->AddComponent<StepJournal>();
    TutorialTrigger* step = MakeTrigger([&](TutorialTrigger& t) {
        t.targetObject = target;
        t.targetFunction = "Ping";
    });
    Collider2D* player = Swimmer("Player");
    step->OnTriggerEnter2D(*player);
    step->gameObject().SendMessage("ResetTrigger");
    step->OnTriggerEnter2D(*player);
    step->gameObject().SetActive(false);
    step->gameObject().SetActive(true);
    step->OnTriggerEnter2D(*player);
    EXPECT_EQ(journal->heard.size(), 3u);
}

// The step's objects wait switched the other way until it fires; the message reaches the hub's object,
// and the end of the tutorial is recorded.
TEST_F(TutorialTriggerTest, TheLastStepAllowsTheStarSwitchesItsObjectsAndEndsTheTutorial) {
    StartGame("");
    SceneObject* shown = world->CreateObject("Shown");
    SceneObject* hidden = world->CreateObject("Hidden");
    hidden->SetActive(false);
    TutorialTrigger* step = MakeTrigger([&](TutorialTrigger& t) {
        t.sendToGameManager = true;
        t.targetFunction = "TutorialAllowUseOfStar";
        t.tutorialTriggerAction = TutorialTrigger::TutorialTriggerAction::endTutorial;
        t.objectsToActivate = {shown};
        t.objectsToDeactivate = {hidden};
    });
    // Both objects already have the opposite of their starting state: waking the step switched off
    // the one it will show and switched on the one it will hide.
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    step->OnTriggerEnter2D(*Swimmer("Player"));
    // This flag lives on the manager's object, so it shows that the message went there although
    // the step names no target of its own.
    EXPECT_TRUE(tutorial->tutorialCanUseStar);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(tutorial->inTutorial);
    EXPECT_EQ(SavedTutorials(), std::vector<std::string>{"Intro"});
}
