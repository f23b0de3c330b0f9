/*
 * Checks the Tiki statues that show a hint when the player comes near, together with the shared
 * label they borrow and the checkpoint that resets tutorial steps. Most tests move the player
 * along the statue's line with PlayerAt, which also lets enough time pass for distance checks and
 * a fade, and then read the label and the stored count. That count lives in PlayerPrefs and
 * decides at enabling whether a statue still appears. The label belongs to the tutorial manager,
 * so it must survive the statue that used it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/Checkpoint.h"
#include "game/InGame/Misc/Tiki/Tiki.h"
#include "game/InGame/Misc/Tiki/TikiLabel.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/Services/Tutorial/TutorialTrigger.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;

namespace {

// One string serves as the localisation key and as the PlayerPrefs key of the showing count.
constexpr const char* kHint = "TikiTestHint";
constexpr int kWalls = 8;

// A statue 5 m right of the hatched player, talking into the tutorial's first shared label.
class TikiTest : public testsupport::CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        SceneObject* ui = world->CreateObject("Tutorial UI");
        ui->AddComponent<UIRoot>();
        SceneObject* labelObject = world->CreateObject("TikiLabel 0", &ui->transform);
        label = labelObject->AddComponent<UILabel>();
        labelObject->AddComponent<TikiLabel>();
        // Hidden from the start, so a visible label means that a statue has claimed it.
        labelObject->SetActive(false);
        // The list holds only this label, so a talking statue has no other to pick.
        hub->tutorialManager->tikiLabels = {label};
    }

    Tiki* MakeTiki(const std::function<void(Tiki&)>& configure = {}, Vector3 at = {5, 0, 0}) {
        SceneObject* o = world->CreateObject("Tiki");
        o->SetActive(false);
        o->transform.SetPosition(at);
        SceneObject* anchor = world->CreateObject("Label Anchor", &o->transform);
        anchor->transform.SetLocalPosition({0, -1, 0});
        Tiki* t = o->AddComponent<Tiki>();
        t->localizationKey = kHint;
        t->labelAnchor = anchor;
        // With this interval the 0.9 s of PlayerAt holds three checks, at 0.25, 0.5 and 0.75 s.
        t->distanceCheckInterval = 0.25f;
        // Runs last, so a test can replace or clear the key and anchor set above before the statue
        // is first enabled.
        if (configure) configure(*t);
        o->SetActive(true);
        Frames(2);
        return t;
    }
    // Puts the player at x (on the statue's line) and lets a check or two and a fade pass.
    void PlayerAt(float x) {
        player->transform.SetPosition({x, 0, 0});
        Body(player)->SetVelocity({0, 0});
        Seconds(0.9f);
    }
    bool LabelShown() const { return label->gameObject().activeSelf(); }
    static int Count() { return PlayerPrefs::GetInt(kHint, 0); }

    UILabel* label = nullptr;
};

}  // namespace

TEST_F(TikiTest, AHintIsShownAtMostTwiceCountingEachShowingOfAVisit) {
    Tiki* tiki = MakeTiki();
    PlayerAt(0.0f);
    EXPECT_FALSE(LabelShown()) << "5 m is beyond the 2 m talk distance";
    // 1.5 m from the statue at x = 5, inside the talk distance of 2 m.
    PlayerAt(3.5f);
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(label->text(), kHint) << "no localiser here: the key stands for its text";
    EXPECT_EQ(Count(), 1);
    // Leaving needs more distance than arriving, so the hint does not flicker at the border. At
    // 2.2 m the square is 4.84, still below 1.3 x 4 = 5.2.
    PlayerAt(2.8f);
    EXPECT_TRUE(LabelShown()) << "2.2 m away: still within 1.3 x the squared talk distance";
    PlayerAt(0.0f);
    EXPECT_FALSE(LabelShown()) << "faded once the player left";
    PlayerAt(3.5f);
    EXPECT_EQ(Count(), 2) << "a second showing in the same visit counts";

    // The chunk comes back: shown twice, the statue stays hidden.
    tiki->gameObject().SetActive(false);
    // The player is sent away before the statue returns, so its hiding comes from the count of 2
    // and not from anyone nearby.
    PlayerAt(0.0f);
    tiki->gameObject().SetActive(true);
    EXPECT_FALSE(tiki->gameObject().activeSelf());
}

TEST_F(TikiTest, AHintShownOnceStillTalksAtTheNextVisit) {
    // Written before the statue exists, since the count is judged when it is enabled.
    PlayerPrefs::SetInt(kHint, 1);
    Tiki* tiki = MakeTiki();
    EXPECT_TRUE(tiki->gameObject().activeSelf());
    PlayerAt(3.5f);
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(Count(), 2);
}

TEST_F(TikiTest, ABlockedLineOfSightHidesTheHintAtTheNextCheck) {
    MakeTiki([](Tiki& t) {
        t.checkPlayerVisibility = true;
        t.obstacleLayers = 1 << kWalls;
    });
    PlayerAt(3.5f);
    ASSERT_TRUE(LabelShown());
    // The wall covers x 4.1 to 4.3, between the player at 3.5 and the statue at 5.
    Wall({4.2f, 0.0f}, {0.2f, 2.0f});
    // The player's place does not change. The call only lets further checks and the fade run.
    PlayerAt(3.5f);
    EXPECT_FALSE(LabelShown());
}

TEST_F(TikiTest, AStatueWithoutAnchorOrKeyShakesButShowsAndCountsNothing) {
    // One round lacks the key and the other the anchor, so each is shown to be enough to keep the
    // statue silent while it still reacts.
    for (bool withKey : {false, true}) {
        Tiki* tiki = MakeTiki([&](Tiki& t) {
            if (withKey)
                t.labelAnchor = {};
            else
                t.localizationKey.clear();
        });
        PlayerAt(3.5f);
        EXPECT_TRUE(tiki->tikiTriggered) << (withKey ? "no anchor" : "no key");
        EXPECT_FALSE(LabelShown());
        EXPECT_EQ(Count(), 0);
        PlayerAt(0.0f);
        // Switched off so that this statue cannot react to the player in the next round.
        tiki->gameObject().SetActive(false);
    }
}

TEST_F(TikiTest, AStatueThatReactsOnceKeepsSilentForTheRestOfTheVisit) {
    // The player comes near, leaves and comes near again. On the second approach the statue is not
    // triggered, and the count stays at 1.
    Tiki* tiki = MakeTiki([](Tiki& t) { t.onlyReactOnce = true; });
    PlayerAt(3.5f);
    PlayerAt(0.0f);
    PlayerAt(3.5f);
    EXPECT_FALSE(tiki->tikiTriggered);
    EXPECT_EQ(Count(), 1);
}

TEST_F(TikiTest, StatuesFarBehindOrInFrontTakeThoseLayers) {
    struct Case {
        float z;
        const char* layer;
    };
    // Larger z lies further back: 1.3 goes to the background, -1.4 to the foreground, and 0 keeps
    // the default layer.
    for (Case c : {Case{1.3f, "Background"}, Case{0.0f, "Default"}, Case{-1.4f, "Foreground"}}) {
        Tiki* tiki = MakeTiki({}, {5, 0, c.z});
        EXPECT_EQ(tiki->gameObject().layer, LayerMask::NameToLayer(c.layer)) << "z " << c.z;
    }
}

// A chunk unloads while its statue talks, also with the application in the background: the shared label
// is handed back to the tutorial manager and lives on.
TEST_F(TikiTest, TheSharedLabelOutlivesTheStatueThatShowedIt) {
    for (bool pausing : {false, true}) {
        PlayerPrefs::DeleteKey(kHint);
        Tiki* tiki = MakeTiki();
        // The reference would turn empty if the label were destroyed along with the statue.
        Ref<UILabel> kept = label;
        PlayerAt(3.5f);
        ASSERT_TRUE(LabelShown());
        if (pausing) hub->OnApplicationPause(true);
        world->Destroy(&tiki->gameObject());
        Frames(1);
        if (pausing) hub->OnApplicationPause(false);
        ASSERT_TRUE(kept) << (pausing ? "pausing" : "playing");
        EXPECT_FALSE(LabelShown());
        // The label must follow the hub now, because the anchor it followed went with the statue.
        EXPECT_TRUE(label->GetComponent<TikiLabel>()->IsAnchoredTo(&hub->gameObject()));
        PlayerAt(0.0f);
    }
}

TEST_F(TikiTest, ACheckpointResetsItsObjectsAndMessagesOnlyNamedReceivers) {
    struct Case {
        const char* what;
        const char* message;
        bool withReceiver;
        bool expectRearmed;
    };
    // The message needs both a name and a receiver. In the other two rows the step stays
    // triggered, while the object to reset is rearmed in all three.
    const Case cases[] = {
        {"message and receiver", "ResetTrigger", true, true},
        {"no message", "", true, false},
        {"no receiver", "ResetTrigger", false, false},
    };
    for (const Case& c : cases) {
        SceneObject* stepObject = world->CreateObject("Step");
        TutorialTrigger* step = stepObject->AddComponent<TutorialTrigger>();
        step->triggered = true;
        SceneObject* resetMe = world->CreateObject("Reset Me");
        TutorialTrigger* resetStep = resetMe->AddComponent<TutorialTrigger>();
        resetStep->triggered = true;
        SceneObject* marker = world->CreateObject("Checkpoint");
        // Inactive until its message and lists are filled in, so that it is enabled fully set up.
        marker->SetActive(false);
        Checkpoint* checkpoint = marker->AddComponent<Checkpoint>();
        checkpoint->messageToSend = c.message;
        if (c.withReceiver) checkpoint->objectsToSendMessage = {stepObject};
        checkpoint->objectsToReset = {resetMe};
        marker->SetActive(true);
        checkpoint->LoadCheckpoint();
        // Read before a frame passes, so the message must arrive during LoadCheckpoint itself. The
        // reset object is checked only two frames later, once it is active again.
        EXPECT_EQ(!step->triggered, c.expectRearmed) << c.what;
        Frames(2);
        EXPECT_TRUE(resetMe->activeSelf()) << c.what;
        EXPECT_FALSE(resetStep->triggered) << c.what << ": enabled anew, so rearmed";
    }
}

// A statue at or beyond the screen's edge keeps its words whole on the screen.
TEST_F(TikiTest, TheLabelStaysOnTheScreenWhateverItsAnchor) {
    // The size enters the limits below. The label's centre may move half of the free width, less
    // the margin: in a UI 1920 wide that is 0.5 x (1920 - 520) = 700 less the margin.
    label->SetWidth(520);
    label->SetHeight(120);
    TikiLabel* follower = label->GetComponent<TikiLabel>();
    SceneObject* far = world->CreateObject("Far Anchor");
    for (Vector3 at : {Vector3{40, 0, 0}, Vector3{-40, 0, 0}, Vector3{0, 60, 0}, Vector3{1, 1, 0}}) {
        far->transform.SetPosition(at);
        // AnchorTo has to place the label at once, because its position is read without a frame in
        // between.
        follower->AnchorTo(far);
        Vector3 p = label->transform().LocalPosition();
        UIRoot* root = label->root();
        ASSERT_NE(root, nullptr);
        EXPECT_LE(std::abs(p.x), 0.5f * (root->GetUIWidth() - 520) - TikiLabel::kEdgeMargin + 0.01f) << at.x;
        EXPECT_LE(std::abs(p.y), 0.5f * (root->GetUIHeight() - 120) - TikiLabel::kEdgeMargin + 0.01f) << at.y;
    }
}
