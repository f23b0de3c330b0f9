/*
 * Exercises the debug menu and the developer tools around it: page switching, guarded actions,
 * performance checks, the template viewer, screenshots, the ad overlay and XML records. Each test
 * builds the few objects it needs in a fresh world and steps it, usually once, so that the
 * components start before they are used. Global state such as the debug switch is set by the tests
 * that depend on it. Two helper types give the button something to call and the XML code something
 * to store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPopupList.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Ads/AdManager.h"
#include "game/Services/Monitoring/PerformanceMonitor.h"
#include "game/Services/Tools/Performance.h"
#include "game/Services/Tools/Screenshot.h"
#include "game/Services/XML/XMLer.h"
#include "game/Testing/PerformanceComparison.h"
#include "game/UI/Debugging/DebuggingShaderVerificationUI.h"
#include "game/UI/Windows/DebugMenu/DebugConfirmButton.h"
#include "game/UI/Windows/DebugMenu/DebugUIMenuSelectionDropdown.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestTypes.h"

namespace fs = std::filesystem;
using namespace engine;

namespace debugtest {

class Target : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    // Registers the method under a text name, so the confirm button can reach it through its
    // message field without knowing this type.
    static void Reflect(TypeBuilder<Target>& t) { t.Message("Hit", &Target::Hit); }
};
TEST_COMPONENTS(Target);

struct Inner {
    std::string Name;
    int Count = 0;
    static constexpr auto SerialFields() {
        return engine::Fields(engine::Field("Name", &Inner::Name), engine::Field("Count", &Inner::Count));
    }
};
struct Record {
    int Level = 0;
    float Speed = 0.0f;
    bool On = false;
    std::string Label;
    std::vector<int> Scores;
    std::vector<std::string> Tags;
    std::vector<Inner> Items;
    static constexpr auto SerialFields() {
        // Both the XML code and the text comparison in the round-trip test work from such a list.
        // A member left out here would be missing on both sides of that comparison, so its loss
        // would go unnoticed.
        return engine::Fields(engine::Field("Level", &Record::Level), engine::Field("Speed", &Record::Speed),
                              engine::Field("On", &Record::On), engine::Field("Label", &Record::Label),
                              engine::Field("Scores", &Record::Scores), engine::Field("Tags", &Record::Tags),
                              engine::Field("Items", &Record::Items));
    }
};

}  // namespace debugtest

using debugtest::Target;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DebugToolsTest : public testsupport::Sandbox {
protected:
    void SetUp() override { world = std::make_unique<World>(); }
    void TearDown() override { world.reset(); }
    // The step length can be changed to imitate a slow device; the start-up check uses 1/20 s.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }
    // Neither SetUp nor TearDown touches this switch, so a test that relies on it must set it
    // first, even to false.
    void SetDebugSwitch(bool on) { Ombrel::Instance()->debugMode = on; }
    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(DebugToolsTest, PageSwitcherShowsTheChosenPageOnly) {
    std::vector<SceneObject*> pages;
    for (const char* name : {"General", "Monitoring", "Saved game"})
        pages.push_back(world->CreateObject(name));
    SceneObject* switcher = world->CreateObject("Switcher");
    auto* popup = switcher->AddComponent<UIPopupList>();
    auto* dropdown = switcher->AddComponent<Deeplume::UI::DebugUIMenuSelectionDropdown>();
    // The order of the menus becomes the order of the popup's entries, and the object names become
    // their texts.
    for (SceneObject* p : pages) dropdown->menus.emplace_back(p);
    Frames(1);
    EXPECT_EQ(popup->items(), (std::vector<std::string>{"General", "Monitoring", "Saved game"}));
    EXPECT_EQ(popup->value(), "General");
    struct Case {
        std::string choose;
        std::vector<bool> active;
    };
    // The rows run one after another on the same popup, so each expects the state left by the row
    // before. The empty choice, for instance, must leave the third page open.
    const Case cases[] = {
        {"Saved game", {false, false, true}},
        {"", {false, false, true}},            // no choice changes nothing
        {"Saved game", {false, false, true}},  // nor the current one
        {"General", {true, false, false}},
    };
    for (const Case& c : cases) {
        popup->SetValue(c.choose);
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i]->activeSelf(), c.active[i]) << c.choose << i;
    }
}

// Actions on saved data need the debug switch, then a second tap inside the confirmation window.
TEST_F(DebugToolsTest, DestructiveActionsNeedTheSwitchAndAConfirmation) {
    Target* target = world->CreateObject("Target")->AddComponent<Target>();
    auto* button = world->CreateObject("Delete")->AddComponent<Deeplume::UI::DebugConfirmButton>();
    button->target = &target->gameObject();
    button->message = "Hit";
    button->confirmSeconds = 1.0f;
    Frames(1);
    SetDebugSwitch(false);
    // Two refused taps also must not arm the button: the first tap after the switch goes on still
    // only asks.
    EXPECT_FALSE(button->Tap());
    EXPECT_FALSE(button->Tap());
    EXPECT_EQ(target->hits, 0) << "refused without the debug switch";
    SetDebugSwitch(true);
    EXPECT_FALSE(button->Tap()) << "the first tap only asks";
    EXPECT_TRUE(button->AwaitingConfirmation());
    EXPECT_TRUE(button->Tap());
    EXPECT_EQ(target->hits, 1);
    // A confirmed action uses up the confirmation, so a third tap asks again instead of running
    // the action twice.
    EXPECT_FALSE(button->Tap());
    // 90 steps are 1.5 s, beyond the window of 1 s set above.
    Frames(90);  // past the window
    EXPECT_FALSE(button->AwaitingConfirmation());
    EXPECT_FALSE(button->Tap()) << "a late second tap asks again";
    EXPECT_EQ(target->hits, 1);
}

TEST_F(DebugToolsTest, MonitoringOutputTogglesOnlyInDebugMode) {
    auto* monitor = world->CreateObject("Monitor")->AddComponent<PerformanceMonitor>();
    SetDebugSwitch(false);
    monitor->ToggleMonitoringOutput();
    EXPECT_FALSE(monitor->outputMonitoring());
    // A refused toggle must not leave a trace in the store either, since a saved value would
    // outlast the session.
    EXPECT_FALSE(PlayerPrefs::HasKey("OM"));
    SetDebugSwitch(true);
    monitor->ToggleMonitoringOutput();
    EXPECT_TRUE(monitor->outputMonitoring());
    EXPECT_TRUE(PlayerPrefs::GetBool("OM"));
}

// The start-up check stores the low-performance flag from three short samples.
TEST_F(DebugToolsTest, StartupCheckFlagsASlowDevice) {
    struct Case {
        float frame;
        int average;
        bool low;
    };
    const Case cases[] = {{1.0f / 60.0f, 60, false}, {1.0f / 20.0f, 20, true}};
    for (const Case& c : cases) {
        world.reset();
        world = std::make_unique<World>();
        auto* check = world->CreateObject("Check")->AddComponent<Performance>();
        // Runs about one second of game time at the given rate plus two steps, so that the samples
        // are complete: roughly 62 steps at 60 frames per second and 22 at 20.
        Frames(static_cast<int>(1.0f / c.frame) + 2, c.frame);
        EXPECT_EQ(check->averageFPS, c.average) << c.frame;
        // The fallback is the opposite of the expected flag, so the check also fails if no flag
        // was stored.
        EXPECT_EQ(PlayerPrefs::GetBool("LP", !c.low), c.low) << c.frame;
    }
}

TEST_F(DebugToolsTest, GridOfCopiesFillsTheViewRowByRow) {
    SceneObject* cam = world->CreateObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the view's height. With an aspect of 1 the view is 4 x 4 units, which gives the four
    // columns expected below.
    camera->orthographicSize = 2.0f;
    camera->SetAspect(1.0f);
    cam->transform.SetPosition({0, 0, -10});
    SceneObject* subject = world->CreateObject("Subject");
    SceneObject* holder = world->CreateObject("Comparison");
    holder->SetActive(false);
    auto* comparison = holder->AddComponent<Deeplume::Testing::PerformanceComparison>();
    comparison->testSubjects.emplace_back(subject);
    // Ten copies do not fill the last row: two rows of four and one of two, which tests that an
    // incomplete row still starts at the left.
    comparison->copies = 10;
    comparison->mainCamera = camera;
    holder->SetActive(true);
    Frames(1);
    ASSERT_EQ(comparison->Columns(), 4);
    SceneObject* group = comparison->Group(0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->transform.ChildCount(), 10);
    for (int i = 0; i < 10; ++i) {
        Vector3 p = group->transform.GetChild(i)->Position();
        // Cells are one unit wide and the first is centred at (-1.5, 1.5), half a unit inside the
        // top left corner. Copy 9 falls in column 1 and row 2, at (-0.5, -0.5).
        EXPECT_FLOAT_EQ(p.x, -1.5f + static_cast<float>(i % 4)) << i;
        EXPECT_FLOAT_EQ(p.y, 1.5f - static_cast<float>(i / 4)) << i;
    }
    EXPECT_EQ(group->transform.GetChild(0), &subject->transform) << "the subject itself is the first copy";
}

// The viewer walks all pools as one ring and passes over a template it cannot spawn.
TEST_F(DebugToolsTest, TemplateViewerWrapsAndSkipsWhatCannotBeShown) {
    // The fixture's world is dropped before the content is replaced and a new one is made
    // afterwards, so its pools start out with the templates written here.
    world.reset();
    UseOwnContent({});
    for (const char* t : {"A1", "A2", "B1"})
        WriteContent(std::string("templates/") + t + ".json", R"({"objects":[{}]})");
    // Readable JSON that names a component type which does not exist, so the fault lies in
    // building the object and not in parsing the file.
    WriteContent("templates/Broken.json", R"({"objects":[{"components":[{"type":"NoSuchComponent"}]}]})");
    world = std::make_unique<World>();
    Pools& pools = Pools::Get(*world);
    // The order of these calls sets the order of the ring: A1, Broken, A2, B1. The unusable
    // template sits between two good ones, so it has to be skipped in both directions.
    pools.Pool("Alpha").Prepare("A1");
    pools.Pool("Alpha").Prepare("Broken");
    pools.Pool("Alpha").Prepare("A2");
    pools.Pool("Beta").Prepare("B1");
    EXPECT_FALSE(pools.Pool("Beta").Prepare("Missing"));
    auto* label = world->CreateObject("Label")->AddComponent<UILabel>();
    auto* viewer =
        world->CreateObject("Viewer")->AddComponent<Deeplume::UI::Debugging::DebuggingShaderVerificationUI>();
    viewer->currentlyDisplayedLabel = label;
    Frames(1);
    EXPECT_EQ(viewer->PoolNames(), (std::vector<std::string>{"Alpha", "Beta"}))
        << "pools without templates are left out";
    auto shown = [&] { return viewer->CurrentPool() + "/" + viewer->CurrentTemplate(); };
    // Something is on display after the first step already, before any button is used.
    EXPECT_EQ(shown(), "Alpha/A1");
    EXPECT_EQ(label->text(), "alpha / a1");
    std::vector<std::string> forward;
    for (int i = 0; i < 4; ++i) {
        viewer->ShowNextTemplate();
        forward.push_back(shown());
    }
    // Four steps cover the skip from A1 to A2, the change of pool to B1, the wrap to A1 and the
    // skip once more.
    EXPECT_EQ(forward, (std::vector<std::string>{"Alpha/A2", "Beta/B1", "Alpha/A1", "Alpha/A2"}));
    // Backwards from A2, the first call passes over the broken template to A1 and the second wraps
    // to B1.
    viewer->ShowPreviousTemplate();
    viewer->ShowPreviousTemplate();
    EXPECT_EQ(shown(), "Beta/B1") << "back from the first pool's first to the last pool's last";
    ASSERT_NE(viewer->Displayed(), nullptr);
    // The counts show that an object is returned to its pool whenever another is shown; after six
    // moves only one may be out.
    EXPECT_EQ(pools.Pool("Beta").SpawnedCount(), 1u);
    EXPECT_EQ(pools.Pool("Alpha").SpawnedCount(), 0u) << "the one shown before went back";
}

TEST_F(DebugToolsTest, TemplateViewerWithoutPoolsShowsNothing) {
    auto* label = world->CreateObject("Label")->AddComponent<UILabel>();
    auto* viewer =
        world->CreateObject("Viewer")->AddComponent<Deeplume::UI::Debugging::DebuggingShaderVerificationUI>();
    viewer->currentlyDisplayedLabel = label;
    Frames(1);
    // With an empty ring there is no next index to compute, so both directions have to cope with a
    // count of zero.
    viewer->ShowNextTemplate();
    viewer->ShowPreviousTemplate();
    EXPECT_EQ(viewer->Displayed(), nullptr);
    EXPECT_EQ(label->text(), "no pooled template");
}

TEST_F(DebugToolsTest, CapturesAreNumberedAndStayInTheDataFolder) {
    // Gives the capture a small image to read without opening a window.
    world->System<RenderSystem>().CreateOffscreenTarget(32, 32);
    auto* shot = world->CreateObject("Shot")->AddComponent<Screenshot>();
    Frames(1);
    EXPECT_EQ(shot->NextFileName(), "Deeplume_Screenshot_0.png");
    ASSERT_TRUE(shot->Capture());
    EXPECT_TRUE(fs::exists(dir / "Deeplume_Screenshot_0.png"));
    // The number moves on only after a successful capture, as the refused one below confirms.
    EXPECT_EQ(shot->NextFileName(), "Deeplume_Screenshot_1.png");

    auto* escape = world->CreateObject("Escape")->AddComponent<Screenshot>();
    // Points out of the sandbox's data folder, so the capture must be refused. The destination is
    // part of the file name that is reported.
    escape->outputDestination = "../";
    Frames(1);
    EXPECT_FALSE(escape->Capture());
    EXPECT_EQ(escape->NextFileName(), "../Deeplume_Screenshot_0.png") << "a refused capture keeps its number";
}

TEST_F(DebugToolsTest, AdOverlayOnlyInDebugModeAndItsButtonsDoNothing) {
    SceneObject* quiet = world->CreateObject("Quiet");
    quiet->AddComponent<AdManager>();
    Frames(1);
    EXPECT_TRUE(quiet->GetComponent<AdManager>()->DebugOverlayObjects().empty());

    SceneObject* hub = world->CreateObject("Hub");
    // Inactive while the debug flag is set, because the overlay is built at start and only if the
    // flag is on by then.
    hub->SetActive(false);
    auto* ads = hub->AddComponent<AdManager>();
    ads->debugMode = true;
    hub->SetActive(true);
    Frames(1);
    EXPECT_EQ(ads->interstitialInterval, 0.0f);
    // A reference to the manager's own list, taken once: toggling is expected to switch these
    // objects on and off, not to replace them.
    const auto& overlay = ads->DebugOverlayObjects();
    ASSERT_EQ(overlay.size(), 7u);
    auto activeCount = [&] {
        int n = 0;
        for (const auto& o : overlay) n += o->activeSelf();
        return n;
    };
    EXPECT_EQ(activeCount(), 2) << "minimised: the show/hide button and the message";
    ads->ToggleDebugOverlay();
    EXPECT_EQ(activeCount(), 7);
    ads->LogMessage("no advert here");
    // The message label is found by its position, second in the list, so a change in the overlay's
    // order breaks this line.
    EXPECT_EQ(overlay[1]->GetComponent<UILabel>()->text(), "no advert here");
    // Debug mode shows buttons but must not pretend that an advert is available.
    EXPECT_FALSE(ads->InterstitialReady());
    EXPECT_FALSE(ads->RewardedAdReady());
}

TEST_F(DebugToolsTest, XmlFilesRoundTripRecords) {
    debugtest::Record r;
    r.Level = -3;
    r.Speed = 2.5f;
    r.On = true;
    r.Label = "123";  // text that looks like a number stays text
    r.Scores = {4, 5};
    // The angle brackets have to be escaped in the file, and the empty text must come back as a
    // second element instead of vanishing from the list.
    r.Tags = {"a <b>", ""};
    r.Items = {{"x", 1}, {"y", 2}};
    std::string path = (dir / "record.xml").string();
    ASSERT_TRUE(XMLer::Serialize(r, path));
    auto back = XMLer::Deserialize<debugtest::Record>(path);
    ASSERT_TRUE(back.has_value());
    // Record has no equality operator, so both sides are turned into text and compared that way.
    EXPECT_EQ(engine::FieldSerializer::ToText(*back), engine::FieldSerializer::ToText(r));

    // The root element is never closed. The temporary stream is destroyed at the end of the
    // statement, so the file is written and closed before it is read.
    std::ofstream(dir / "broken.xml") << "<Record><Level>1</Level>";
    std::string error;
    // The readable Level must not lead to a half-filled record: the whole result is empty and the
    // reason goes into the error text. That argument is optional, as the call for the missing file
    // shows.
    EXPECT_FALSE(XMLer::Deserialize<debugtest::Record>((dir / "broken.xml").string(), &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(XMLer::Deserialize<debugtest::Record>((dir / "missing.xml").string()).has_value());
}
