/*
 * Checks pointer gestures, scripted input, SDL events, keys and axes against the Input system of
 * one world per test. The fixture subscribes to swipes, taps and double taps and turns each into a
 * short string in seen, so a test can compare a whole run as an ordered list. Events are injected
 * first and take effect when a frame is stepped. Gesture positions are pixels from the bottom left
 * of a 1000 by 2000 screen.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Rounds to whole pixels, because fractions scaled through float may land a hair under 300 and
// would then not match the text swipe(300,0).
std::string Fmt(const char* kind, Vector2 v) {
    return std::string(kind) + "(" + std::to_string(static_cast<int>(std::lround(v.x))) + "," +
           std::to_string(static_cast<int>(std::lround(v.y))) + ")";
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input().SetScreenSize(1000, 2000);  // distance thresholds scale with the shorter side: 1000 px
        input().OnSwipeEnd([this](const SwipeGesture& s) {
            seen.push_back(Fmt("swipe", s.vector));
            lastSwipe = s;
        });
        input().OnTap([this](const TapGesture& t) { seen.push_back(Fmt("tap", t.position)); });
        input().OnDoubleTap([this](const TapGesture& t) { seen.push_back(Fmt("doubletap", t.position)); });
    }
    Input& input() { return world.System<Input>(); }
    void Frame() { world.Step(static_cast<float>(kFrame)); }
    void Frames(double seconds) {
        // Rounded and not cut: 0.5 s is 30 frames, but a quotient a hair under 30 would lose one.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) Frame();
    }

    struct Ev {
        double t;
        PointerPhase phase;
        Vector2 p;
    };
    // Plays pointer events at their times (each handled in the first frame at or after it).
    void Play(const std::vector<Ev>& evs, int id = 0) {
        size_t next = 0;
        while (next < evs.size()) {
            // The time the coming step will reach; an event due by then has to be injected before
            // it. The small margin keeps an event that falls on a frame boundary from slipping a
            // frame through rounding.
            double frameTime = world.time.realtime + kFrame;
            while (next < evs.size() && evs[next].t <= frameTime + 1e-9) {
                input().InjectPointer(id, evs[next].phase, evs[next].p);
                ++next;
            }
            Frame();
        }
        // Lets the last tap grow too old to pair. The next table case starts 0.1 s later, giving
        // at least 0.6 s, the spacing at which the table expects two single taps.
        Frames(0.5);
    }
    static std::vector<Ev> Drag(double t0, Vector2 a, Vector2 b, double duration) {
        std::vector<Ev> v{{t0, PointerPhase::Down, a}};
        for (double t = kFrame; t < duration; t += kFrame)
            v.push_back({t0 + t, PointerPhase::Move, Vector2::Lerp(a, b, static_cast<float>(t / duration))});
        // The loop stops short of the full duration, so the end point is reached here, just before
        // a release at the same time.
        v.push_back({t0 + duration, PointerPhase::Move, b});
        v.push_back({t0 + duration, PointerPhase::Up, b});
        return v;
    }
    // Play walks the list front to back and waits at the first event not yet due, so b must start
    // after a has ended.
    static std::vector<Ev> Join(std::vector<Ev> a, const std::vector<Ev>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    World world;
    std::vector<std::string> seen;
    SwipeGesture lastSwipe;
};

// One table for drags made by hand and by the script: both go through the same recognizer.
struct DragCase {
    const char* what;
    std::vector<std::pair<double, std::vector<double>>> moves;  // start time, {x1 y1 x2 y2 duration} in 0..1
    std::vector<std::string> expected;
};

// Positions are fractions of the 1000 by 2000 screen: 0.1 to 0.4 across is 300 px, while 0.1 to
// 0.3 upward is 400 px. The short drag covers 0.03, or 30 px, and gives nothing. The second tap of
// a pair is reported both as a tap and as a double tap, in that order, and the third of three
// starts afresh instead of pairing with the second.
std::vector<DragCase> DragTable() {
    return {
        {"quick swipe", {{0.1, {0.1, 0.05, 0.4, 0.05, 0.2}}}, {"swipe(300,0)"}},
        {"upward swipe", {{0.1, {0.5, 0.1, 0.5, 0.3, 0.15}}}, {"swipe(0,400)"}},
        {"too short for a swipe, too long for a tap", {{0.1, {0.1, 0.05, 0.13, 0.05, 0.2}}}, {}},
        {"too slow", {{0.1, {0.1, 0.05, 0.4, 0.05, 1.5}}}, {}},
        {"tap", {{0.1, {0.5, 0.5, 0.5, 0.5, 0.05}}}, {"tap(500,1000)"}},
        {"held too long for a tap", {{0.1, {0.5, 0.5, 0.5, 0.5, 0.5}}}, {}},
        {"double tap",
         {{0.1, {0.5, 0.5, 0.5, 0.5, 0.05}}, {0.25, {0.51, 0.5, 0.51, 0.5, 0.05}}},
         {"tap(500,1000)", "tap(510,1000)", "doubletap(510,1000)"}},
        {"two taps too far apart in time",
         {{0.1, {0.5, 0.5, 0.5, 0.5, 0.05}}, {0.7, {0.5, 0.5, 0.5, 0.5, 0.05}}},
         {"tap(500,1000)", "tap(500,1000)"}},
        {"two taps too far apart on screen",
         {{0.1, {0.2, 0.5, 0.2, 0.5, 0.05}}, {0.25, {0.8, 0.5, 0.8, 0.5, 0.05}}},
         {"tap(200,1000)", "tap(800,1000)"}},
        {"a tap then a swipe",
         {{0.1, {0.5, 0.5, 0.5, 0.5, 0.05}}, {0.25, {0.5, 0.5, 0.5, 0.7, 0.2}}},
         {"tap(500,1000)", "swipe(0,400)"}},
        {"three taps: one double tap",
         {{0.1, {0.5, 0.5, 0.5, 0.5, 0.05}},
          {0.25, {0.5, 0.5, 0.5, 0.5, 0.05}},
          {0.4, {0.5, 0.5, 0.5, 0.5, 0.05}}},
         {"tap(500,1000)", "tap(500,1000)", "doubletap(500,1000)", "tap(500,1000)"}},
    };
}

TEST_F(InputTest, RecognizerTableFromPointerEvents) {
    for (auto& c : DragTable()) {
        SCOPED_TRACE(c.what);
        seen.clear();
        std::vector<Ev> evs;
        double base = world.time.realtime;
        for (auto& [t0, m] : c.moves) {
            Vector2 a{static_cast<float>(m[0] * 1000), static_cast<float>(m[1] * 2000)};
            Vector2 b{static_cast<float>(m[2] * 1000), static_cast<float>(m[3] * 2000)};
            evs = Join(evs, Drag(base + t0, a, b, m[4]));
        }
        Play(evs);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(InputTest, RecognizerTableFromAnInputScript) {
    for (auto& c : DragTable()) {
        SCOPED_TRACE(c.what);
        seen.clear();
        std::string text;
        // Whole seconds survive the three decimals printed below, and the extra second keeps the
        // first line in the future: a clock at 3.27 gives 5.0 and a first stroke at 5.100.
        double base = std::ceil(world.time.realtime) + 1.0;
        for (auto& [t0, m] : c.moves) {
            char line[160];
            // A tap line carries no duration, so the still press held for 0.5 s is written as a
            // swipe with equal ends. The exact comparison works because both ends come from the
            // same literals.
            bool still = m[0] == m[2] && m[1] == m[3];
            if (still && m[4] <= 0.1)
                std::snprintf(line, sizeof line, "%.3f tap %.3f %.3f\n", base + t0, m[0], m[1]);
            else
                std::snprintf(line, sizeof line, "%.3f swipe %.3f %.3f %.3f %.3f %.3f\n", base + t0, m[0],
                              m[1], m[2], m[3], m[4]);
            text += line;
        }
        InputScript script;
        ASSERT_EQ(script.Parse(text), 0) << text;
        input().PlayScript(std::move(script));
        while (!input().scriptFinished()) Frame();
        Frames(0.5);
        EXPECT_EQ(seen, c.expected) << text;
    }
}

TEST_F(InputTest, ScriptedDoubleTapKeysAndCommands) {
    InputScript script;
    LogCapture log;
    int refused = script.Parse(
        "# a comment line\n"
        "0.5 doubletap 0.5 0.25   # trailing comment\n"
        "0.2 key Escape\n"
        "1.0 pause\n"
        "1.1 resume\n"
        "bogus line\n"
        "1.2 swipe 0.1 0.1 0.2\n"
        "1.3 tap 1.5 0.5\n"
        "1.4 key NotAKey\n"
        "1.5 fly 0 0\n"
        "-1 quit\n"
        "2.0 quit\n",
        "test.input");
    EXPECT_EQ(refused, 6);
    EXPECT_TRUE(log.Contains("test.input:6:"));
    EXPECT_TRUE(log.Contains("test.input:11:"));
    ASSERT_EQ(script.events().size(), 5u);
    EXPECT_EQ(script.events().front().action, InputScript::Action::Key) << "sorted by time";

    input().PlayScript(std::move(script));
    bool escapeDown = false, escapeHeldNextFrame = true, escapeUp = false;
    std::vector<InputCommand> commands;
    while (world.time.realtime < 2.2) {
        Frame();
        if (input().GetKeyDown("Escape")) {
            escapeDown = true;
            // The scripted key is down for a single frame, so one more frame is stepped here to
            // catch the release.
            Frame();
            escapeHeldNextFrame = input().GetKey(SDLK_ESCAPE);
            escapeUp = input().GetKeyUp(SDLK_ESCAPE);
        }
        InputCommand c;
        while (input().PollCommand(c)) commands.push_back(c);
    }
    EXPECT_TRUE(escapeDown);
    EXPECT_FALSE(escapeHeldNextFrame);
    EXPECT_TRUE(escapeUp);
    std::vector<std::string> expected{"tap(500,500)", "tap(500,500)", "doubletap(500,500)"};
    EXPECT_EQ(seen, expected);
    std::vector<InputCommand> expectedCommands{InputCommand::Pause, InputCommand::Resume, InputCommand::Quit};
    EXPECT_EQ(commands, expectedCommands);
}

TEST_F(InputTest, SdlMouseAndFingersInBottomLeftPixels) {
    // Builds a zeroed SDL event and fills the union member that fits the type, motion or button.
    // SDL counts y from the top, so 1900 on a screen 2000 high becomes 100.
    auto mouse = [&](Uint32 type, int x, int y, Uint8 button, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        input().HandleSdlEvent(e);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 100, 1900, SDL_BUTTON_LEFT);  // 100 px above the bottom
    Frame();
    ASSERT_NE(input().FindPointer(kMouseLeft), nullptr);
    EXPECT_EQ(input().FindPointer(kMouseLeft)->position, Vector2(100, 100));
    EXPECT_TRUE(input().GetMouseButton(0));
    mouse(SDL_MOUSEMOTION, 100, 1700, 0);
    mouse(SDL_MOUSEMOTION, 100, 1700, 0, SDL_TOUCH_MOUSEID);  // a touch's copy: ignored
    Frame();
    // The release lies 100 px beyond the last move and still counts: 400 - 100 = 300.
    mouse(SDL_MOUSEBUTTONUP, 100, 1600, SDL_BUTTON_LEFT);
    Frame();
    std::vector<std::string> expected{"swipe(0,300)"};
    EXPECT_EQ(seen, expected) << "dragging up the screen is a swipe up";
    EXPECT_EQ(lastSwipe.pointerId, kMouseLeft);
    EXPECT_EQ(lastSwipe.start, Vector2(100, 100));

    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input().HandleSdlEvent(e);
    };
    seen.clear();
    // Finger positions are fractions with y from the top: 0.75 becomes (1 - 0.75) * 2000 = 500.
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.75f);
    finger(SDL_FINGERDOWN, 78, 0.2f, 0.25f);
    Frame();
    ASSERT_EQ(input().pointers().size(), 2u);
    EXPECT_EQ(input().pointers()[0].id, 0) << "fingers are numbered from 0 as they touch";
    EXPECT_EQ(input().pointers()[0].position, Vector2(500, 500));
    EXPECT_EQ(input().pointers()[1].id, 1);
    // One finger lifts while the other is still moving; each keeps its own gesture, and the tap
    // comes first because its release is a frame earlier.
    finger(SDL_FINGERUP, 77, 0.5f, 0.75f);
    finger(SDL_FINGERMOTION, 78, 0.2f, 0.05f);
    Frame();
    finger(SDL_FINGERUP, 78, 0.2f, 0.05f);
    Frame();
    expected = {"tap(500,500)", "swipe(0,400)"};
    EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, TheUiTakesPressesBeforeTheGestures) {
    std::vector<std::string> uiSaw;
    input().SetPointerInterceptor([&](const PointerEvent& e) {
        uiSaw.push_back(std::to_string(static_cast<int>(e.phase)) + "@" +
                        std::to_string(static_cast<int>(e.topLeft.y)));
        // True on the press claims the pointer. The same expression is false for the release, yet
        // the release still comes here and makes no tap.
        return e.phase == PointerPhase::Down && e.position.y > 1000;  // a button over the top half
    });
    Play(Drag(world.time.realtime + 0.1, {500, 1500}, {500, 1500}, 0.05));
    EXPECT_TRUE(seen.empty()) << "a press the UI took makes no gesture";
    ASSERT_GE(uiSaw.size(), 2u);
    EXPECT_EQ(uiSaw.front(), "0@500") << "the UI gets top-left pixels";
    EXPECT_EQ(uiSaw.back(), "2@500") << "and the release of the pointer it took";
    Play(Drag(world.time.realtime + 0.1, {500, 200}, {500, 200}, 0.05));
    std::vector<std::string> expected{"tap(500,200)"};
    EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, SubscriptionsAreSafeToDropDuringCallbacksAndFollowTheirOwner) {
    int a = 0, b = 0, late = 0, owned = 0;
    // The first callback uses both tokens by reference, since neither has its value until after
    // the lambda is built. They are set by the time a tap arrives.
    Input::Token tb = 0;
    Input::Token ta = input().OnTap([&](const TapGesture&) {
        ++a;
        input().Unsubscribe(ta);  // itself
        input().Unsubscribe(tb);  // and one later in the list
        input().OnTap([&](const TapGesture&) { ++late; });
    });
    tb = input().OnTap([&](const TapGesture&) { ++b; });
    SceneObject* o = world.CreateObject("Owner");
    input().OnTap([&](const TapGesture&) { ++owned; }, o);
    Play(Drag(world.time.realtime + 0.1, {500, 500}, {500, 500}, 0.05));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "unsubscribed before its turn";
    EXPECT_EQ(late, 0) << "subscribed during the gesture: from the next one";
    EXPECT_EQ(owned, 1);
    world.Destroy(o);
    Frame();
    Play(Drag(world.time.realtime + 0.1, {500, 500}, {500, 500}, 0.05));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(owned, 1) << "never called once its owner is gone";
}

TEST_F(InputTest, KeysAndAxes) {
    input().InjectKey(SDLK_ESCAPE, true);
    Frame();
    EXPECT_TRUE(input().GetKeyDown(SDLK_ESCAPE));
    EXPECT_TRUE(input().GetKey("escape")) << "names are case-insensitive";
    Frame();
    EXPECT_FALSE(input().GetKeyDown(SDLK_ESCAPE));
    EXPECT_TRUE(input().GetKey(SDLK_ESCAPE));
    input().InjectKey(SDLK_ESCAPE, false);
    Frame();
    EXPECT_TRUE(input().GetKeyUp("Escape"));
    EXPECT_FALSE(input().GetKey(SDLK_ESCAPE));

    input().InjectKey(SDLK_d, true);
    Frame();
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 1.0f);
    // The axis gains 3 per second, so one frame gives 3 / 60 = 0.05 and 1 is reached after 20
    // frames, well inside the 0.5 s that follow.
    EXPECT_NEAR(input().GetAxis("Horizontal"), 3.0f / 60.0f, 1e-4f) << "the smoothed axis eases in";
    Frames(0.5);
    EXPECT_EQ(input().GetAxis("Horizontal"), 1.0f);
    input().InjectKey(SDLK_LEFT, true);
    Frame();
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 0.0f) << "both ways at once cancel";
    input().InjectKey(SDLK_d, false);
    Frame();
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), -1.0f);
    // At 0.05 a frame the axis would still be near 0.9 here, two frames after leaving 1.
    EXPECT_LE(input().GetAxis("Horizontal"), 0.0f) << "reversing snaps through zero";
    input().InjectKey(SDLK_w, true);
    Frame();
    EXPECT_EQ(input().GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, PauseCancelsPressesInProgress) {
    input().InjectPointer(0, PointerPhase::Down, {100, 100});
    Frame();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // This is 500 px from the press: it would be a swipe had the press survived the pause.
    input().InjectPointer(0, PointerPhase::Up, {600, 100});
    Frame();
    EXPECT_TRUE(seen.empty()) << "a press cut by the background makes no swipe on return";
    EXPECT_TRUE(input().pointers().empty());
}

}  // namespace

// A script pressing thousands of fingers at one time plays as a screen would: ten fingers, the rest
// skipped with one warning, and the script then goes on in order.
TEST_F(InputTest, AScriptPressesAtMostTenFingersAtOnce) {
    std::string text;
    double base = std::ceil(world.time.realtime) + 1.0;
    for (int i = 0; i < 5000; ++i) text += std::to_string(base) + " swipe 0.5 0.2 0.5 0.8 0.1\n";
    // Starts after the crowd's 0.1 s strokes have ended and runs the other way, so its -1200
    // cannot be taken for one of their +1200.
    text += std::to_string(base + 1.0) + " swipe 0.5 0.8 0.5 0.2 0.1\n";
    InputScript script;
    ASSERT_EQ(script.Parse(text), 0);
    LogCapture log;
    input().PlayScript(std::move(script));
    while (!input().scriptFinished()) Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Ten strokes from the crowd and one from the last line.
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen.back(), "swipe(0,-1200)") << "the line after the crowd still plays";
}
