/*
 * Checks the small helper components that sit on widgets: countdown, blinker, centring, ordering,
 * localised text, spacing and position, and the language popup. The fixture builds a bare world
 * with a UI root and a localiser reading texts it writes itself. Objects are mostly configured
 * while inactive, because many of these helpers do their work on enable, and the tests then step
 * the world by fixed frames and read the widgets back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPopupList.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "game/Services/Localization/Localizer.h"
#include "game/UI/Misc/LocalizedPosition.h"
#include "game/UI/Tools/DynamicCenter.h"
#include "game/UI/Tools/LabelCountdown.h"
#include "game/UI/Tools/LocalizeLabelSpacing.h"
#include "game/UI/Tools/LocalizedLabel.h"
#include "game/UI/Tools/OrderChildren.h"
#include "game/UI/Tools/UIBlink.h"
#include "game/UI/Windows/DebugMenu/LanguageSelectionPopup.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestTypes.h"

using namespace engine;
using Deeplume::UI::LanguageSelectionPopup;

namespace widgethelperstest {
// Answers the countdown's message.
class Bell : public Component {
public:
    int rung = 0;
    void Ring() { ++rung; }
    // Registers Ring under the name that the countdown's message field holds; the countdown knows
    // its target only by object and message name.
    static void Reflect(TypeBuilder<Bell>& t) { t.Message("Ring", &Bell::Ring); }
};
TEST_COMPONENTS(Bell);
}  // namespace widgethelperstest
using widgethelperstest::Bell;

namespace {

// One step of the simulated clock; 60 of them make a second, however long the test itself takes to
// run.
constexpr float kFrame = 1.0f / 60.0f;

// A UI root and the hub's object with a localiser over texts of the test's own.
class WidgetHelpersTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        UseOwnContent({"Fonts"});
        WriteContent("Localization/English.txt", "title = Deep\n");
        WriteContent("Localization/French.txt", "title = Profond\n");
        // The prefixes make each text unique to its file, so a label's text tells which language
        // it was read from.
        WriteContent("Localization/Korean.txt", "title = KO-Deep\n");
        WriteContent("Localization/Japanese.txt", "title = JA-Deep\n");
        WriteContent("Localization/Chinese.txt", "title = ZH-Deep\n");
        WriteContent("Localization/Encyclopedia.csv", "key,English\n");
        // The system language outlives the world, so it is kept here and put back in TearDown.
        // English is set before the localiser is added, so the tests can expect English without
        // choosing it, whatever the machine uses.
        oldLanguage = Application::systemLanguage();
        Application::SetSystemLanguage("English");
        world = std::make_unique<World>();
        SceneObject* hub = world->CreateObject("Manager");
        hub->tag = "GameManager";
        localizer = hub->AddComponent<Localizer>();
        ui = world->CreateObject("UI");
        ui->AddComponent<UIRoot>();
    }
    void TearDown() override {
        // The world goes first, so its components are gone before the system language changes
        // back.
        world.reset();
        Application::SetSystemLanguage(oldLanguage);
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame: 1.05 s is 63 frames, which plain
        // truncation could turn into 62 when the division lands just below. Zero seconds takes no
        // step at all.
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world->Step(kFrame);
    }
    // A label as a scene sets it: 40 units, spacing (2, 3), its own placeholder text.
    UILabel* Label(const std::string& key, SceneObject* parent = nullptr, bool active = true) {
        // Without a parent the label goes directly under the UI root.
        SceneObject* o = world->CreateObject("Label", parent ? &parent->transform : &ui->transform);
        // Kept inactive until the key and the scene values are in, because LocalizedLabel writes
        // text and spacing when it is enabled. With active false the label keeps its placeholder.
        o->SetActive(false);
        auto* label = o->AddComponent<UILabel>();
        label->SetFontSize(40);
        label->SetSpacing(2, 3);
        label->SetText("placeholder");
        o->AddComponent<LocalizedLabel>()->key = key;
        o->SetActive(active);
        return label;
    }

    std::string oldLanguage;
    // Owns every object of the test; localizer and ui point into it and are invalid after the
    // reset in TearDown.
    std::unique_ptr<World> world;
    Localizer* localizer = nullptr;
    SceneObject* ui = nullptr;
};

}  // namespace

TEST_F(WidgetHelpersTest, ACountdownCallsItsTargetAtZero) {
    // The first row takes no step, so it shows that the start value is written on enable. The
    // extra 0.05 s puts a reading clearly past its tick: 3 with interval 1 has ticked once at 1.05
    // s and reaches 0 by 3.05 s. With interval 0.5 zero comes at 1.5 s, and the remaining 3.5 s
    // must not ring again. A start of 0 or less is shown as it is and never rings.
    struct Case {
        int start;
        float interval;
        float after;
        const char* shown;
        int rung;
    } cases[] = {
        {3, 1.0f, 0.0f, "3", 0},  {3, 1.0f, 1.05f, "2", 0},
        {3, 1.0f, 3.05f, "0", 1}, {3, 0.5f, 5.0f, "0", 1},  // once only
        {0, 1.0f, 2.0f, "0", 0},  {-2, 1.0f, 2.0f, "-2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " after " + std::to_string(c.after));
        // A bell for each case: countdowns from earlier rows stay in the world and keep running,
        // and must not ring the one being counted.
        SceneObject* bellObject = world->CreateObject("Bell");
        Bell* bell = bellObject->AddComponent<Bell>();
        SceneObject* o = world->CreateObject("Countdown", &ui->transform);
        o->SetActive(false);
        auto* label = o->AddComponent<UILabel>();
        auto* countdown = o->AddComponent<LabelCountdown>();
        countdown->startValue = c.start;
        countdown->interval = c.interval;
        countdown->target = bellObject;
        countdown->message = "Ring";
        o->SetActive(true);
        Seconds(c.after);
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_EQ(bell->rung, c.rung);
    }
}

TEST_F(WidgetHelpersTest, ACountdownStartsOverAtEveryEnable) {
    SceneObject* o = world->CreateObject("Countdown", &ui->transform);
    o->SetActive(false);
    auto* label = o->AddComponent<UILabel>();
    // Interval and target keep their defaults; two ticks fit into 2.05 s, so 5 has become 3.
    o->AddComponent<LabelCountdown>()->startValue = 5;
    o->SetActive(true);
    Seconds(2.05f);
    EXPECT_EQ(label->text(), "3");
    o->SetActive(false);
    o->SetActive(true);
    // Read without a step in between, so the restart has to happen in the enable itself.
    EXPECT_EQ(label->text(), "5");
}

// Off and on `interval` apart in game time, `blinks` times, then the object puts itself away; the count
// carries over, so a blinker shown again goes after one blink.
TEST_F(WidgetHelpersTest, ABlinkerBlinksItsCountThenDeactivates) {
    SceneObject* o = world->CreateObject("Blink", &ui->transform);
    o->SetActive(false);
    auto* widget = o->AddComponent<Widget>();
    auto* blink = o->AddComponent<UIBlink>();
    blink->interval = 0.5f;
    blink->infinite = false;
    blink->blinks = 2;
    o->SetActive(true);
    // One blink is an off and an on phase, 1 s in all, starting with off. The readings fall in the
    // middle of the phases: off until 0.5, on until 1.0, off until 1.5, on until 2.0. The second
    // blink is complete there, so at 2.1 the object is inactive.
    struct Step {
        float at;  // seconds since the enable
        bool widgetOn;
        bool active;
    } steps[] = {{0.25f, false, true},
                 {0.75f, true, true},
                 {1.25f, false, true},
                 {1.75f, true, true},
                 {2.1f, true, false}};
    float now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // The times are measured from the enable, so only the difference to the last reading is
        // stepped.
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(o->activeSelf(), s.active);
        // Once the object has put itself away the widget's own state no longer matters, so the
        // last row's widgetOn is not compared.
        if (s.active) {
            EXPECT_EQ(widget->enabled(), s.widgetOn);
        }
    }
    EXPECT_EQ(blink->counter(), 2);
    o->SetActive(true);
    // A whole blink lasts 1.0 s. Had the counter been cleared on enable, two blinks would be due
    // and the object would still be active now.
    Seconds(1.1f);
    EXPECT_FALSE(o->activeSelf()) << "one blink is enough the second time";
}

TEST_F(WidgetHelpersTest, ABlinkerInRealTimeIgnoresAStoppedClock) {
    SceneObject* o = world->CreateObject("Blink", &ui->transform);
    o->SetActive(false);
    auto* widget = o->AddComponent<Widget>();
    auto* blink = o->AddComponent<UIBlink>();
    blink->interval = 0.5f;
    blink->ignoreTimescale = true;
    blink->infinite = false;
    // A limit of one blink would end a game-time blinker after 1 s; the last check shows that
    // ignoreTimescale overrides it.
    blink->blinks = 1;
    world->time.timeScale = 0.0f;
    o->SetActive(true);
    // The off phase starts with the enable, before any step.
    EXPECT_FALSE(widget->enabled());
    int flips = 0;
    bool last = widget->enabled();
    for (int i = 0; i < 200; ++i) {  // 3.3 s
        world->Step(kFrame);
        if (widget->enabled() != last) ++flips;
        last = widget->enabled();
    }
    // 200 frames hold six intervals of 0.5 s; asking for five leaves room for where the frames
    // fall.
    EXPECT_GE(flips, 5);
    EXPECT_TRUE(o->activeSelf()) << "without end: the count does not apply";
}

// Widgets under the object, spanning x 0..200 and y -50..150 around it, are centred on the axes asked for.
TEST_F(WidgetHelpersTest, CentringMovesTheWidgetsOntoTheObject) {
    // A covers x 0..100 and y -50..50, B covers x 100..200 and y 50..150, so their common centre
    // is (100, 50). Moving it onto the object's place at (0, 7) gives x 0 - 100 = -100 and y 7 -
    // 50 = -43. The offset is added last: -100 + 5 = -95 and -43 - 5 = -48.
    struct Case {
        bool horizontal, vertical;
        Vector2 offset;
        Vector3 expected;
    } cases[] = {
        {true, false, {0, 0}, {-100, 7, 0}},
        {false, true, {0, 0}, {0, -43, 0}},
        {true, true, {5, -5}, {-95, -48, 0}},
    };
    for (const Case& c : cases) {
        SceneObject* o = world->CreateObject("Center", &ui->transform);
        o->SetActive(false);
        // The 7 is there to show that an axis not asked for keeps its value instead of being
        // zeroed.
        o->transform.SetLocalPosition({0, 7, 0});
        SceneObject* a = world->CreateObject("A", &o->transform);
        a->AddComponent<Widget>()->SetDimensions(100, 100);
        a->transform.SetLocalPosition({50, 0, 0});
        SceneObject* b = world->CreateObject("B", &o->transform);
        b->AddComponent<Widget>()->SetDimensions(100, 100);
        b->transform.SetLocalPosition({150, 100, 0});
        auto* center = o->AddComponent<DynamicCenter>();
        center->horizontal = c.horizontal;
        center->vertical = c.vertical;
        center->offset = c.offset;
        o->SetActive(true);
        world->Step(kFrame);
        const Vector3 p = o->transform.LocalPosition();
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

TEST_F(WidgetHelpersTest, OrderingLinesUpTheActiveChildren) {
    SceneObject* o = world->CreateObject("Row", &ui->transform);
    o->SetActive(false);
    SceneObject* kids[4];
    for (int i = 0; i < 4; ++i) {
        kids[i] = world->CreateObject("Child", &o->transform);
        // Far from any expected place, so a coordinate that was not written shows up.
        kids[i]->transform.SetLocalPosition({99, 99, 9});
    }
    kids[2]->SetActive(false);
    auto* order = o->AddComponent<OrderChildren>();
    order->spacing = {10, 0};
    o->SetActive(true);
    world->Step(kFrame);
    // Three active children 10 apart, centred on the parent: the first sits at -(3 - 1) / 2 x 10 =
    // -10. If the inactive one took a slot, the row would start at -15.
    const float xs[] = {-10, 0, 10};
    int k = 0;
    // Skips child 2, while k moves on through xs without a gap.
    for (int i : {0, 1, 3}) {
        EXPECT_FLOAT_EQ(kids[i]->transform.LocalPosition().x, xs[k++]);
        EXPECT_FLOAT_EQ(kids[i]->transform.LocalPosition().y, 0) << "the axis that is off is zeroed";
        EXPECT_FLOAT_EQ(kids[i]->transform.LocalPosition().z, 0);
    }
    EXPECT_FLOAT_EQ(kids[2]->transform.LocalPosition().x, 99) << "an inactive child is left";
}

// From its first enable a label shows the active language's text with its script's spacing and size,
// and follows every change at once; a hidden one catches up when shown.
TEST_F(WidgetHelpersTest, LabelsFollowTheLanguageWithTheirScriptsSpacing) {
    UILabel* shown = Label("title");
    UILabel* hidden = Label("title", nullptr, false);
    EXPECT_EQ(shown->text(), "Deep") << "English from the first frame, not the scene's text";
    EXPECT_EQ(shown->spacingX(), 2);

    // The order of the rows matters, since the same label goes through them all. Sizes are scaled
    // from the scene's 40 and not from the last result: Korean 40 x 0.85 = 34, then Japanese 40 x
    // 0.98 = 39.2, shown as 39. French has to bring back the scene's 2, 3 and 40 in full.
    struct Case {
        const char* language;
        const char* text;
        int spacingX, spacingY, fontSize;
    } cases[] = {
        {"Korean", "KO-Deep", 5, 0, 34},  {"Japanese", "JA-Deep", 0, 0, 39},
        {"Chinese", "ZH-Deep", 0, 0, 39},  // from Japanese: the vertical spacing stays 0
        {"French", "Profond", 2, 3, 40},  {"Chinese", "ZH-Deep", 0, 3, 39},  // from a western one: 3 stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        localizer->SetLanguage(c.language);
        EXPECT_EQ(shown->text(), c.text);
        EXPECT_EQ(shown->spacingX(), c.spacingX);
        EXPECT_EQ(shown->spacingY(), c.spacingY);
        EXPECT_EQ(shown->fontSize(), c.fontSize);
    }
    // Never enabled so far, so no language change has touched it.
    EXPECT_EQ(hidden->text(), "placeholder");
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(hidden->text(), "ZH-Deep");
    // It did not go through Japanese, so it still has the vertical spacing of 3 it was made with.
    EXPECT_EQ(hidden->spacingY(), 3);
}

TEST_F(WidgetHelpersTest, ScriptSpacingIsAppliedOnceForTheLanguageAtCreation) {
    EXPECT_EQ(LocalizeLabelSpacing::ScaleFontSize(50, 0.85f), 42) << "42.5: the even neighbour";
    // 30 x 0.98 = 29.4 goes to the nearest whole size.
    EXPECT_EQ(LocalizeLabelSpacing::ScaleFontSize(30, 0.98f), 29);
    // These spacings are the component's own and differ from LocalizedLabel's for the same
    // language: Korean has -5 vertically here and 0 there. The font sizes agree.
    struct Case {
        const char* language;
        int x, y, size;
    } cases[] = {
        {"English", 2, 3, 40}, {"Korean", 5, -5, 34}, {"Japanese", -20, -15, 39}, {"Chinese", 0, -22, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        localizer->SetLanguage(c.language);
        // A new label for each language, so every row starts from spacing (2, 3) and size 40 and
        // the language is already set at the enable.
        SceneObject* o = world->CreateObject("Label", &ui->transform);
        o->SetActive(false);
        auto* label = o->AddComponent<UILabel>();
        label->SetFontSize(40);
        label->SetSpacing(2, 3);
        o->AddComponent<LocalizeLabelSpacing>();
        o->SetActive(true);
        EXPECT_EQ(label->spacingX(), c.x);
        EXPECT_EQ(label->spacingY(), c.y);
        EXPECT_EQ(label->fontSize(), c.size);
    }
}

TEST_F(WidgetHelpersTest, APositionMovesOnlyBesideAnEmptyLabel) {
    for (const char* text : {"", "Shown"}) {
        SCOPED_TRACE(text);
        SceneObject* watched = world->CreateObject("Watched", &ui->transform);
        auto* label = watched->AddComponent<UILabel>();
        label->SetText(text);
        SceneObject* o = world->CreateObject("Neighbour", &ui->transform);
        o->transform.SetLocalPosition({1, 2, 0});
        auto* position = o->AddComponent<LocalizedPosition>();
        position->watchedLabel = label;
        position->specialPosition = {10, 20, 0};
        world->Step(kFrame);
        // The first character is zero only for an empty string: beside that label x becomes the
        // special 10, beside any other text it stays at 1.
        EXPECT_FLOAT_EQ(o->transform.LocalPosition().x, *text ? 1.0f : 10.0f);
    }
}

// The debug menu's popup offers the ten languages with the active one shown; a pick changes the
// language and every label at once, while picking the active one does nothing.
TEST_F(WidgetHelpersTest, TheLanguagePopupSwitchesTheLanguageAndEveryLabelFollows) {
    UILabel* a = Label("title");
    SceneObject* panel = world->CreateObject("Panel", &ui->transform);
    // One label lies directly under the root and one inside a panel, so the change must reach
    // labels at different depths.
    UILabel* b = Label("title", panel);
    SceneObject* o = world->CreateObject("Languages", &ui->transform);
    o->SetActive(false);
    o->AddComponent<Widget>();
    auto* list = o->AddComponent<UIPopupList>();
    // The popup component fills the list beside it, so both are in place before the object is
    // enabled.
    o->AddComponent<LanguageSelectionPopup>();
    o->SetActive(true);
    world->Step(kFrame);
    // Fatal on purpose, since front and back need a filled list. SetUp wrote texts for only five
    // languages, so the ten entries do not depend on which files exist.
    ASSERT_EQ(list->items().size(), 10u);
    EXPECT_EQ(list->items().front(), "English");
    EXPECT_EQ(list->items().back(), "Korean");
    EXPECT_EQ(list->value(), "English");

    LogCapture log;
    list->SetValue("Japanese");
    EXPECT_EQ(localizer->ActiveLanguage(), AppLanguage::Japanese);
    EXPECT_TRUE(log.Contains("Language changed to: Japanese"));
    EXPECT_EQ(a->text(), "JA-Deep");
    EXPECT_EQ(b->text(), "JA-Deep");

    // A second capture begins here, so the message of the switch above is not found in it.
    LogCapture quiet;
    // Moves the list off Japanese without telling the popup, so the next line is a real change of
    // the list's value while the localiser is still on Japanese.
    list->SetValue("English", false);
    list->SetValue("Japanese");  // the language already active
    EXPECT_FALSE(quiet.Contains("Language changed to"));

    // Changed past the popup, which takes up the new language when it is enabled again.
    localizer->ChangeLanguageTo(AppLanguage::French);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(list->value(), "French") << "shows the active language after an enable";
    EXPECT_EQ(list->items().size(), 10u) << "filled again, not added to";
}
