/*
 * Plays discoveries through a whole scene: a marker, its beacon or a direct call reaches the game
 * manager, which records the lifeform, pays stars, updates its counts and queues a toast. A test
 * builds the scene with MakeScene, hatches the jellyfish when discoveries should count, acts, and
 * then lets game time pass with Seconds or Frames. Toasts run on that game time, so the durations
 * in the tests are chosen around the 4.5 seconds from one toast to the next. Preferences outlive a
 * scene, so the loops that build several scenes clear them after each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ExplorationFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/pool/Pools.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/Exploration/Discovery.h"
#include "game/InGame/Exploration/DiscoveryBeacon.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Encyclopedia/DiscoveryNotification.h"

namespace exploration {
namespace {

using Deeplume::NPC::LifeformConfig;

// Marker kinds as the raw numbers the fixture takes: a beacon that stays where it was placed, a
// beacon that follows its marker, and a marker that is touched itself.
constexpr int kFixed = 10, kMoving = 20, kSelf = 30;

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// A missing label gives a text no test expects, so it fails the comparison instead of crashing and
// is not mistaken for an empty label.
std::string Text(const engine::Ref<engine::UILabel>& label) {
    return label ? label->text() : "<no label>";
}

class DiscoveryTest : public ExplorationTest {};

// Each way of meeting a lifeform discovers it once: saved, rewarded, marked new and announced.
TEST_F(DiscoveryTest, EachWayOfMeetingALifeformDiscoversItOnce) {
    struct Case {
        const char* how;
        std::function<void(DiscoveryTest&)> meet;
    };
    const Case cases[] = {
        {"swimming near a fixed beacon",
         [](DiscoveryTest& t) {
             t.Marker("Heru", {1.0f, 0.5f}, kFixed);
         }},
        {"a beacon that follows its marker",
         [](DiscoveryTest& t) {
             // Starts out of reach and moves close after a moment, so it is met only if the beacon
             // follows the marker.
             Discovery* m = t.Marker("Heru", {9.0f, 9.0f}, kMoving);
             t.Seconds(0.1f);
             m->gameObject().transform.SetPosition({0.5f, 1.0f, 0.0f});
         }},
        {"touching a marker of its own",
         [](DiscoveryTest& t) {
             t.Marker("Heru", {0.8f, 0.0f}, kSelf);
         }},
        {"a creature's own rule",
         [](DiscoveryTest& t) { Deeplume::AI::CreatureHubLinks::DiscoverLifeformByName(*t.hub, "Heru"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        MakeScene();
        Hatch();
        // Taken after hatching and just before the meeting, so the checks below measure the change
        // this meeting alone makes.
        int stars = Wallet::Stars();
        int undiscovered = manager->TotalUndiscoveredLifeforms;
        c.meet(*this);
        Seconds(1.5f);
        EXPECT_EQ(Count(Saved().DiscoveredLifeforms, "Heru"), 1);
        EXPECT_EQ(Wallet::Stars(), stars + 6) << "a reward of 3, doubled";
        EXPECT_EQ(manager->TotalUndiscoveredLifeforms, undiscovered - 1);
        EXPECT_EQ(manager->TotalDiscoveredLifeforms, 1);
        EXPECT_TRUE(manager->NewDiscoveriesToNotifyInEncyclopedia.contains("Heru"));
        EXPECT_TRUE(ToastShown());
        EXPECT_EQ(saver->UnsavedChanges(), 1) << "counted for the autosave, not written at once";

        // Meeting it again, any way, changes nothing.
        Marker("Heru", {0.3f, 0.3f}, kFixed);
        Marker("Heru", {-0.3f, 0.3f}, kSelf);
        manager->DiscoverLifeformByName("Heru");
        manager->DiscoverLifeform(*manager->FindLifeform("Heru"), true);
        Seconds(1.0f);
        EXPECT_EQ(Count(Saved().DiscoveredLifeforms, "Heru"), 1);
        EXPECT_EQ(Wallet::Stars(), stars + 6);
        EXPECT_TRUE(manager->pendingNotifications.empty());
        EXPECT_TRUE(manager->currentlyEnabledDiscoveries.empty())
            << "markers of a known lifeform remove themselves";
        // The next case needs Heru unknown again, and the preferences would outlast the world if
        // they were not deleted.
        world.reset();
        engine::PlayerPrefs::DeleteAll();
    }
}

TEST_F(DiscoveryTest, NothingIsDiscoveredOutsideTheRules) {
    struct Case {
        const char* what;
        std::function<void(DiscoveryTest&)> setUp;
        std::function<void(DiscoveryTest&)> attempt;
        const char* lifeform;
    };
    // Builds an attempt that tries two ways at once: the direct call, then a marker within reach
    // for a second. The inner lambda copies the name because it runs long after the outer call has
    // returned.
    auto byNameAndNear = [](const char* name) {
        return [name](DiscoveryTest& t) {
            t.manager->DiscoverLifeformByName(name);
            t.Marker(name, {0.5f, 0.0f}, kFixed);
            t.Seconds(1.0f);
        };
    };
    const Case cases[] = {
        {"during the tutorial", [](DiscoveryTest& t) { t.tutorial->inTutorial = true; },
         byNameAndNear("Heru"), "Heru"},
        {"before hatching", [](DiscoveryTest&) {}, byNameAndNear("Heru"), "Heru"},
        {"after death", [](DiscoveryTest& t) { t.jelly->isDead = true; }, byNameAndNear("Heru"), "Heru"},
        {"a lifeform unlocked from pieces", [](DiscoveryTest&) {},
         [](DiscoveryTest& t) {
             t.manager->DiscoverLifeformByName("Anahera");
             t.manager->DiscoverLifeform(*t.manager->FindLifeform("Anahera"), true);
         },
         "Anahera"},
        {"a lifeform that is never revealed", [](DiscoveryTest&) {},
         [](DiscoveryTest& t) {
             // Built apart from the registry under a name that can normally be discovered, so the
             // refusal must come from the revelation method of the record passed in.
             auto hidden = LifeformConfig::FromJson({{"lifeformName", "Heru"}, {"revelationMethod", 30}});
             // Inside a lambda a fatal check leaves only the lambda; the case goes on to the
             // checks after the attempt.
             ASSERT_TRUE(hidden.has_value());
             t.manager->DiscoverLifeform(*hidden, true);
         },
         "Heru"},
        {"a name the registry does not know", [](DiscoveryTest&) {},
         [](DiscoveryTest& t) { t.manager->DiscoverLifeformByName("Nobody"); }, "Nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScene();
        // This row is recognised by its label, so the two texts must stay the same. The
        // std::string makes the comparison look at the characters and not at pointers.
        if (std::string(c.what) != "before hatching") Hatch();
        // Runs after hatching, so the tutorial or death flag is the only thing that stands in the
        // way of the discovery.
        c.setUp(*this);
        int stars = Wallet::Stars();
        c.attempt(*this);
        EXPECT_FALSE(Saved().IsLifeformDiscovered(c.lifeform));
        EXPECT_EQ(manager->TotalDiscoveredLifeforms, 0);
        EXPECT_EQ(Wallet::Stars(), stars);
        EXPECT_TRUE(manager->pendingNotifications.empty());
        EXPECT_FALSE(ToastShown());
        world.reset();
        engine::PlayerPrefs::DeleteAll();
    }
}

TEST_F(DiscoveryTest, TheRewardStopsAtTheWalletsCap) {
    // 995 plus the doubled reward of 6 would be 1001, so the wallet stops at 999.
    engine::PlayerPrefs::SetInt("Stars", 995);
    MakeScene();
    Hatch();
    manager->DiscoverLifeformByName("Heru");
    EXPECT_EQ(Wallet::Stars(), 999);
    Frames(1);
    EXPECT_EQ(Text(toast->rewardLabel), "6") << "the toast shows the doubled reward all the same";
}

// The toast as the player sees it: one discovery at a time, in the order found.
TEST_F(DiscoveryTest, ToastsFollowEachOtherInOrder) {
    MakeScene();
    Hatch();
    manager->DiscoverLifeformByName("Mapura");
    manager->DiscoverLifeformByName("Heru");
    // One frame is enough to show the first toast; the second discovery stays in the queue, as the
    // size of 1 below confirms.
    Frames(1);
    EXPECT_TRUE(ToastShown());
    EXPECT_EQ(Text(toast->objectLabel), "mapura") << "six letters: lower case, not padded";
    EXPECT_EQ(Text(toast->rewardLabel), "4");
    EXPECT_TRUE(toast->wildlifeVersion->activeSelf());
    EXPECT_FALSE(toast->kohatoraVersion->activeSelf());
    EXPECT_EQ(toast->icon->spriteName(), "Mapura");
    EXPECT_EQ(toast->icon->atlasName(), "TestLifeforms");
    EXPECT_EQ(manager->pendingNotifications.size(), 1u);

    // The first toast is still up at 4.2 s. The next step reaches 4.6 s, just past the change at
    // 4.5 s, and the last one reaches 9.1 s, just past the end of the second toast.
    Seconds(4.2f);
    EXPECT_EQ(Text(toast->objectLabel), "mapura") << "shrinking away";
    Seconds(0.4f);  // 4.5 s after the first
    EXPECT_TRUE(ToastShown());
    // Four letters and four spaces make eight characters.
    EXPECT_EQ(Text(toast->objectLabel), "heru    ") << "short names are padded";
    EXPECT_EQ(Text(toast->rewardLabel), "6");
    Seconds(4.5f);
    EXPECT_FALSE(ToastShown());
    EXPECT_FALSE(manager->notifyingDiscoveries);
}

TEST_F(DiscoveryTest, ALetterWithoutAtlasShowsTheNameAloneWithoutIconOrReward) {
    MakeScene();
    manager->animalAtlases.LetterH.clear();
    Hatch();
    manager->DiscoverLifeformByName("Mapura");
    // Lets the first toast run out, so the icon still holds Mapura's picture when Heru's toast
    // opens and must be switched off.
    Seconds(4.6f);
    manager->DiscoverLifeformByName("Heru");
    Frames(1);
    // Without an atlas the name keeps its capital and gets no padding, unlike the usual toast
    // text.
    EXPECT_EQ(Text(toast->objectLabel), "Heru");
    EXPECT_EQ(Text(toast->rewardLabel), "");
    EXPECT_FALSE(toast->icon->enabled()) << "not the previous lifeform's icon";
    EXPECT_FALSE(toast->iconShadow->enabled());
    // A letter without an atlas and a key of two letters both give null.
    EXPECT_EQ(manager->GetAtlas("Z"), nullptr);
    EXPECT_EQ(manager->GetAtlas("MA"), nullptr);
}

TEST_F(DiscoveryTest, ANewGameDropsPendingToastsAndRunsOneToastRoutine) {
    MakeScene();
    Hatch();
    manager->DiscoverLifeformByName("Mapura");
    manager->DiscoverLifeformByName("Heru");
    // Stops in the middle of the first toast with the second still queued, so the new game has
    // both to clear.
    Seconds(1.0f);
    hub->OnNewGame.Raise();
    EXPECT_TRUE(manager->pendingNotifications.empty());
    EXPECT_FALSE(ToastShown());
    EXPECT_FALSE(manager->notifyingDiscoveries);

    // The new toast starts 1.5 s after the first one did. The check 3.9 s later is at 5.4 s,
    // beyond the 4 s at which the old routine would have woken, yet before the new toast is due to
    // go.
    Seconds(0.5f);
    manager->DiscoverLifeformByName("Kotiri");
    // The first routine would have woken 4 s after its start and hidden this toast early.
    Seconds(3.9f);
    EXPECT_TRUE(ToastShown());
    EXPECT_EQ(Text(toast->objectLabel), "kotiri");
    // Now 4.9 s into the new toast, past its own end.
    Seconds(1.0f);
    EXPECT_FALSE(ToastShown());
}

TEST_F(DiscoveryTest, MarkersLeaveTheListWhenDisabledAndRemoveThemselvesOnceKnown) {
    MakeScene();
    Hatch();
    // Far enough away that the marker is not met while the test looks at its beacon.
    Discovery* far = Marker("Heru", {20.0f, 20.0f}, kFixed);
    engine::SceneObject* farObject = &far->gameObject();
    ASSERT_EQ(manager->currentlyEnabledDiscoveries.size(), 1u);
    ASSERT_TRUE(far->spawnedBeacon);
    EXPECT_EQ(far->beaconScript->beaconLifeform, "Heru");
    // Kept as a separate pointer because the marker, and the reference it holds, are gone when the
    // pool is asked about the beacon further down.
    engine::SceneObject* beacon = far->spawnedBeacon.Get();

    farObject->SetActive(false);
    EXPECT_TRUE(manager->currentlyEnabledDiscoveries.empty());
    EXPECT_FALSE(beacon->activeSelf()) << "the beacon is hidden with its marker";
    farObject->SetActive(true);
    EXPECT_TRUE(beacon->activeSelf());

    // Disabled while the application pauses: still leaves the list.
    hub->OnApplicationPause(true);
    farObject->SetActive(false);
    hub->OnApplicationPause(false);
    EXPECT_TRUE(manager->currentlyEnabledDiscoveries.empty());
    world->Destroy(farObject);
    Frames(1);
    EXPECT_FALSE(engine::Pools::Get(*world).Pool("System").IsSpawned(beacon)) << "the beacon goes home";

    // Found elsewhere: a marker enabled later removes itself at once.
    manager->DiscoverLifeformByName("Heru");
    Discovery* late = Marker("Heru", {20.0f, 20.0f}, kSelf);
    // Taken before the frame runs: the marker component removes itself from its object, so the
    // component pointer must not be used after that.
    engine::SceneObject* lateObject = &late->gameObject();
    Frames(1);
    EXPECT_EQ(lateObject->GetComponent<Discovery>(), nullptr);
    EXPECT_EQ(lateObject->GetComponent<engine::CircleCollider2D>(), nullptr)
        << "nothing added is left behind";
    EXPECT_TRUE(manager->currentlyEnabledDiscoveries.empty());
}

TEST_F(DiscoveryTest, StoredDiscoveriesAreKnownFromTheStart) {
    // The scene starts from this save, and the jellyfish is not hatched: the counts must be right
    // as soon as the scene is built.
    MakeScene(R"({"Version":130,"DiscoveredLifeforms":["Heru","Mutamara","Anahera"]})");
    EXPECT_EQ(manager->TotalDiscoveredLifeforms, 3);
    // Only two of the three stored names reduce this count. Anahera is unlocked from pieces, so it
    // is part of the discovered total but not of the discoverable one.
    EXPECT_EQ(manager->TotalUndiscoveredLifeforms, manager->TotalDiscoverableLifeforms - 2);
    EXPECT_TRUE(manager->mutamaraDiscovered);
    ASSERT_EQ(manager->UnlockedLifeforms.size(), 1u);
    EXPECT_EQ(manager->UnlockedLifeforms[0]->LifeformName(), "Anahera");
    EXPECT_TRUE(manager->remainingDiscoveries);
    // Stored discoveries are old news, so none of them is marked as new in the encyclopedia.
    EXPECT_TRUE(manager->NewDiscoveriesToNotifyInEncyclopedia.empty());
}

}  // namespace
}  // namespace exploration
