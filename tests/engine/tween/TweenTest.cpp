/*
 * Checks single tweens: the easing curves on their own, then moves, punches, shakes, rotations and
 * value tweens played on a World, with their loops, delays, time scale and ways of being stopped.
 * Most tests set a start value, create a tween, run the world for a chosen time and compare the
 * target with a value worked out from the curve. Tweens live in a registry reached through
 * Tweens::Get(), which is used to stop many at once and to count what is left. Callbacks capture
 * test locals by reference, so a tween must be finished or killed before those locals go out of
 * scope while the world still steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// 1/8 s steps are exact in binary, so times land exactly where the tables put them.
constexpr float kStep = 0.125f;

// Members are initialised in the order written: the object needs the world, and the transform
// reference needs the object. The reference is of no use once a test has destroyed the object.
class TweenTest : public ::testing::Test {
protected:
    World world;
    SceneObject* obj = world.CreateObject("T");
    Transform& tr = obj->transform;

    // The step count is rounded to the nearest whole number, so times should be multiples of
    // 0.125. A remainder would be dropped or rounded up without notice.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) world.Step(kStep);
    }
};

TEST(EasingTest, CurvesAtChosenTimes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the usual formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InExpo
    // at 0.5 is 2^-5 = 0.03125, and InBounce at 0.5 is one minus OutBounce at 0.5. The Back and
    // Elastic curves leave the range 0..1 on purpose.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2928932f},     {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},    {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-5f)
            << Easing::Name(c.ease) << " at " << c.t;
    // Every curve lands exactly on its ends, which the exponential ones of the library miss by 2^-10.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // The cast walks the enumerators from 0 to InOutBounce, so it relies on them being
        // contiguous. A curve added after InOutBounce would not be tested until the loop's bound
        // is moved.
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << Easing::Name(static_cast<Ease>(e));
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << Easing::Name(static_cast<Ease>(e));
    }
}

TEST_F(TweenTest, EasedMoveFollowsItsCurveAndLandsOnTheTarget) {
    struct Case {
        Ease ease;
        float at;
        float expected;  // x of a move from 0 to 8 in 1 s
    };
    // Each expected value is 8 times the curve: OutQuad gives 8 * 0.75 = 6, and OutBack gives 8 *
    // 1.0876975 = 8.70158, beyond the target before it settles back.
    const Case cases[] = {{Ease::Linear, 0.25f, 2.0f},
                          {Ease::OutQuad, 0.5f, 6.0f},
                          {Ease::InCubic, 0.5f, 1.0f},
                          {Ease::InOutExpo, 0.5f, 4.0f},
                          {Ease::OutBack, 0.5f, 8.70158f}};
    for (const Case& c : cases) {
        // Y and z get values other than zero so that a move which wrote them would be noticed at
        // the end.
        tr.SetPosition({0, 5, 1});
        bool done = false;
        Tween::MoveX(tr, 8.0f, 1.0f).SetEase(c.ease).OnComplete([&] { done = true; });
        Run(c.at);
        EXPECT_NEAR(tr.Position().x, c.expected, 1e-4f) << Easing::Name(c.ease);
        EXPECT_FALSE(done);
        // The two runs add up to the full second, so the tween is over before the next case resets
        // the position and before its captured flag goes out of scope.
        Run(1.0f - c.at);
        EXPECT_EQ(tr.Position(), Vector3(8, 5, 1)) << "only x moves";
        EXPECT_TRUE(done);
    }
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        int loops;
        LoopType type;
        float at;
        float expected;
        bool active;
    };
    // A yoyo loop with an odd index runs backwards: at 1.25 it stands at 1 - 0.25 = 0.75. Two yoyo
    // loops therefore end at the start and three at the target. A finished restart stays at its
    // target and does not jump back to 0.
    const Case cases[] = {
        {2, LoopType::Yoyo, 0.5f, 0.5f, true},      {2, LoopType::Yoyo, 1.25f, 0.75f, true},
        {2, LoopType::Yoyo, 2.0f, 0.0f, false},     {3, LoopType::Yoyo, 3.0f, 1.0f, false},
        {2, LoopType::Restart, 1.25f, 0.25f, true}, {2, LoopType::Restart, 2.0f, 1.0f, false},
        {-1, LoopType::Yoyo, 10.25f, 0.25f, true},  {-1, LoopType::Yoyo, 11.25f, 0.75f, true},
    };
    for (const Case& c : cases) {
        tr.SetLocalPosition({0, 0, 0});
        int completions = 0;
        Tween t =
            Tween::LocalMoveX(tr, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
                ++completions;
            });
        Run(c.at);
        EXPECT_NEAR(tr.LocalPosition().x, c.expected, 1e-5f) << c.loops << " loops at " << c.at;
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(completions, c.active ? 0 : 1);
        // Cases that are still active must be stopped here. Otherwise they would go on moving the
        // same transform in the next case and could call back into a counter that no longer
        // exists.
        t.Kill();
    }
}

TEST_F(TweenTest, PunchesSwingAndReturnExactlyToTheStart) {
    // Pairs the function that makes a punch with the one that reads what it changes, so position,
    // scale and rotation share the same checks. The lambdas capture nothing, which is what allows
    // them to be stored as plain function pointers.
    struct Case {
        const char* name;
        Tween (*make)(Transform&, Vector3, float, int, float);
        Vector3 (*read)(const Transform&);
    };
    const Case cases[] = {
        {"position", &Tween::PunchPosition, [](const Transform& t) { return t.LocalPosition(); }},
        {"scale", &Tween::PunchScale, [](const Transform& t) { return t.LocalScale(); }},
        {"rotation", &Tween::PunchRotation, [](const Transform& t) { return t.LocalEulerAngles(); }},
    };
    for (const Case& c : cases) {
        tr.SetLocalPosition({1, 2, 3});
        tr.SetLocalScale({1, 1, 1});
        // The rotation starts at 30 degrees, so returning to the start is not the same as
        // returning to zero.
        tr.SetLocalEulerAngles({0, 0, 30});
        Vector3 start = c.read(tr);
        float maxOffset = 0.0f, minOffset = 0.0f;
        // The extremes are gathered at the updates, so they describe the sampled steps and not the
        // curve between them. Only z is punched, which leaves x and y as a check that nothing else
        // moves.
        Tween t = c.make(tr, {0, 0, 0.5f}, 1.0f, 6, 0.0f).OnUpdate([&] {
            float d = c.read(tr).z - start.z;
            maxOffset = std::max(maxOffset, d);
            minOffset = std::min(minOffset, d);
        });
        Run(1.0f);
        EXPECT_GT(maxOffset, 0.2f) << c.name << " swings towards the punch";
        EXPECT_LE(maxOffset, 0.5f + 1e-4f) << c.name << " never beyond the punch";
        EXPECT_GE(minOffset, -1e-4f) << c.name << ": no elasticity, so no swing behind the start";
        Vector3 end = c.read(tr);
        EXPECT_NEAR(end.x, start.x, 1e-4f) << c.name;
        EXPECT_NEAR(end.y, start.y, 1e-4f) << c.name;
        EXPECT_NEAR(end.z, start.z, 1e-4f) << c.name;
        EXPECT_FALSE(t.IsActive());
    }
    // With elasticity the swings go behind the start too.
    tr.SetLocalPosition({0, 0, 0});
    float minX = 0.0f;
    Tween::PunchPosition(tr, {1, 0, 0}, 1.0f, 6, 1.0f).OnUpdate([&] {
        minX = std::min(minX, tr.LocalPosition().x);
    });
    Run(1.0f);
    EXPECT_LT(minX, -0.2f);
    EXPECT_NEAR(tr.LocalPosition().x, 0.0f, 1e-5f);
}

TEST_F(TweenTest, ShakesStayWithinStrengthEndAtTheStartAndRepeatWithTheSeed) {
    auto shake = [&](uint64_t seed) {
        // The seed has to be set before the tween is made and played, since the shake draws from
        // this shared generator. The position is reset as well, so that paths from different calls
        // can be compared point by point.
        Random::InitState(seed);
        tr.SetLocalPosition({1, 1, 5});
        std::vector<Vector3> path;
        Tween::ShakePosition(tr, 1.0f, Vector3{0.5f, 0.25f, 0.0f}, 8, 90.0f, true).OnUpdate([&] {
            path.push_back(tr.LocalPosition());
        });
        // The shake lasts exactly this long, so it has finished before the path it writes to is
        // returned.
        Run(1.0f);
        return path;
    };
    std::vector<Vector3> a = shake(7), b = shake(7), c = shake(8);
    // This compares each recorded position exactly, so the same seed must give the same number of
    // updates and the same values bit for bit.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    bool moved = false;
    for (const Vector3& p : a) {
        EXPECT_LE(std::fabs(p.x - 1.0f), 0.5f + 1e-4f);
        EXPECT_LE(std::fabs(p.y - 1.0f), 0.25f + 1e-4f);
        EXPECT_EQ(p.z, 5.0f) << "no strength on z, no shake on z";
        // Without this a shake that never moved would pass both of the limits above.
        moved |= std::fabs(p.x - 1.0f) > 0.05f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(tr.LocalPosition(), Vector3(1, 1, 5));
}

TEST_F(TweenTest, RotationsTakeTheShortestWayOrTurnAsGiven) {
    tr.SetLocalEulerAngles({0, 0, 350});
    Tween::LocalRotate(tr, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    float z = tr.LocalEulerAngles().z;
    // Half way from 350 to 10 is 0, which may be read as 0.0001 or as 359.9999. Taking the smaller
    // distance to 0 or 360 accepts both.
    EXPECT_NEAR(std::fmin(z, 360.0f - z), 0.0f, 1e-3f) << "through 0, not back through 180";
    Run(0.5f);
    EXPECT_NEAR(tr.LocalEulerAngles().z, 10.0f, 1e-3f);

    tr.SetLocalEulerAngles({0, 0, 0});
    Tween::LocalRotate(tr, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // Turning 720 degrees in 1 s makes 270 after 0.375 s and 540 after 0.75 s, which reads as 180.
    // The shortest way to 720 would be no turn at all.
    Run(0.375f);
    EXPECT_NEAR(tr.LocalEulerAngles().z, 270.0f, 1e-2f);
    Run(0.375f);
    EXPECT_NEAR(tr.LocalEulerAngles().z, 180.0f, 1e-2f) << "second turn";
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    SceneObject* other = world.CreateObject("Scaled");
    Time::SetTimeScale(0.0f);
    bool unscaledDone = false;
    // SetUpdate(true) puts this tween on unscaled time. The one below keeps the default and has to
    // stand still while the scale is zero.
    Tween::LocalMoveY(tr, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] {
        unscaledDone = true;
    });
    Tween scaled = Tween::LocalMoveY(other->transform, 1.0f, 0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_FLOAT_EQ(tr.LocalPosition().y, 0.5f);
    Run(0.25f);
    EXPECT_TRUE(unscaledDone);
    EXPECT_EQ(other->transform.LocalPosition().y, 0.0f);
    EXPECT_TRUE(scaled.IsActive());
    Time::SetTimeScale(0.5f);
    // Half a second at half speed is 0.25 s of scaled time, which is half of the 0.5 s tween.
    Run(0.5f);
    EXPECT_FLOAT_EQ(other->transform.LocalPosition().y, 0.5f) << "half speed";
}

TEST_F(TweenTest, ClearAllStopsEverythingWithoutCompletions) {
    SceneObject* b = world.CreateObject("B");
    int completions = 0;
    auto count = [&] { ++completions; };
    Tween::LocalMoveX(tr, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete(count);
    // The three tweens differ on purpose: one on scaled time, one on unscaled time and one without
    // an end. KillAll must catch them all, whatever clock or loop count they have.
    Tween::Scale(b->transform, 2.0f, 1.0f).SetUpdate(true).OnComplete(count);
    float v = 0.0f;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetLoops(-1).OnComplete(count);
    Run(0.5f);
    // Both values are saved before the kill, so that the later run can show that neither changed
    // afterwards.
    Vector3 pos = tr.LocalPosition();
    float value = v;
    EXPECT_EQ(Tweens::Get().KillAll(), 3);
    EXPECT_EQ(Tweens::Get().ActiveCount(), 0);
    Run(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tr.LocalPosition(), pos) << "frozen where it was, not sent to its end";
    EXPECT_EQ(v, value);

    // Completing instead: every tween jumps to its end and reports, an endless one at its loop's end.
    Tween::LocalMoveX(tr, 3.0f, 1.0f).OnComplete(count);
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetLoops(-1).OnComplete(count);
    Run(0.25f);
    EXPECT_EQ(Tweens::Get().KillAll(true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tr.LocalPosition().x, 3.0f);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, ClearAllFromACallbackDuringTheUpdateIsSafe) {
    SceneObject* b = world.CreateObject("B");
    int later = 0;
    Tween::LocalMoveX(tr, 1.0f, 0.25f).OnComplete([&] {
        // The registry is emptied while it is still working through its update, and the next line
        // adds a new tween to it. The update has to cope with both changes.
        Tweens::Get().KillAll();
        Tween::LocalMoveX(tr, 5.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { ++later; });
    });
    Tween::LocalMoveX(b->transform, 1.0f, 1.0f).OnComplete([&] { ++later; });
    Run(0.25f);
    // The new tween needs 0.25 s, so this leaves room whether it first advances in the current
    // step or in the next one.
    Run(0.5f);
    EXPECT_EQ(later, 1) << "the tween made after the clear runs; the cleared one never completes";
    EXPECT_EQ(tr.LocalPosition().x, 5.0f);
    EXPECT_LT(b->transform.LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetsStopTheirTweensSafely) {
    SceneObject* bound = world.CreateObject("Bound");
    int calls = 0;
    Tween move = Tween::LocalMoveX(tr, 1.0f, 1.0f).OnComplete([&] { ++calls; });
    float v = 0.0f;
    // A value tween knows only its callback, not an object, so SetTarget is what ties its life to
    // one.
    Tween value = Tween::Value(0.0f, 1.0f, 1.0f, [&](float x) {
                      v = x;
                      ++calls;
                  }).SetTarget(bound);
    Run(0.25f);
    // The value callback has been counting at the updates so far. Only calls from here on matter.
    calls = 0;
    world.Destroy(obj);
    world.Destroy(bound);
    Run(0.25f);  // destroyed at the end of this frame
    Run(1.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_LE(calls, 1) << "at most the frame before the destruction took effect";
    move.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(Tweens::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayFromAndOnPlay) {
    tr.SetLocalPosition({0, 0, 0});
    bool played = false;
    // With From the given value is the start and the tween's own value, 0, the end. The move
    // therefore runs from 920 down to 0.
    Tween::LocalMoveY(tr, 0.0f, 0.5f).From(920.0f).SetDelay(0.25f).SetEase(Ease::Linear).OnPlay([&] {
        played = true;
    });
    EXPECT_EQ(tr.LocalPosition().y, 920.0f) << "From puts the target there at once";
    Run(0.125f);
    EXPECT_FALSE(played);
    EXPECT_EQ(tr.LocalPosition().y, 920.0f) << "waits through its delay";
    Run(0.125f);
    EXPECT_TRUE(played);
    // The delay is used up at 0.25, so this run covers half of the 0.5 s move and leaves 460 of
    // the 920.
    Run(0.25f);
    EXPECT_FLOAT_EQ(tr.LocalPosition().y, 460.0f);
}

TEST_F(TweenTest, ValueTweensTakeTheirStartWhenTheyBeginToPlay) {
    float f = 0.0f;
    Vector3 v;
    Color c = Color::black();
    // The first function reads the current value and the second writes it. The tween can thus pick
    // up its start when it begins to play and need not fix it at creation.
    Tween::To([&] { return f; }, [&](float x) { f = x; }, 10.0f, 1.0f).SetDelay(0.25f).SetEase(Ease::Linear);
    Tween::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{4, 8, 0}, 1.0f)
        .SetDelay(0.25f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 1, 1, 0}, 1.0f)
        .SetDelay(0.25f)
        .SetEase(Ease::Linear);
    Run(0.125f);
    f = 2.0f;  // changed during the delay: the tween starts from here
    v = {0, 4, 2};
    c = Color{0, 0, 1, 1};
    // 0.75 s have passed in all, less the delay of 0.25, so each tween is half way. From the
    // changed starts that gives f = (2 + 10) / 2 = 6 and v = (2, 6, 1).
    Run(0.625f);
    EXPECT_FLOAT_EQ(f, 6.0f);
    EXPECT_EQ(v, Vector3(2, 6, 1));
    EXPECT_EQ(c, (Color{0.5f, 0.5f, 1.0f, 0.5f}));
}

TEST_F(TweenTest, KillWithOrWithoutCompletingByHandleIdAndTarget) {
    SceneObject* b = world.CreateObject("B");
    int completions = 0;
    Tween a = Tween::LocalMoveX(tr, 2.0f, 1.0f).OnComplete([&] { ++completions; });
    // Ids may be strings or whole numbers. The tweens also share two targets, so each way of
    // killing must find its own tween and spare the others.
    Tween::LocalMoveY(tr, 2.0f, 1.0f).SetId("slide").OnComplete([&] { ++completions; });
    Tween::LocalMoveZ(b->transform, 2.0f, 1.0f).SetId(42).OnComplete([&] { ++completions; });
    Tween::Scale(b->transform, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Run(0.25f);

    a.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tr.LocalPosition().x, 2.0f);
    EXPECT_FALSE(a.IsActive());
    a.Kill(true);
    EXPECT_EQ(completions, 1) << "a handle is safe to keep and reuse after its tween ended";

    EXPECT_EQ(Tweens::Get().KillById("slide"), 1);
    // The kill by "slide" did not complete its tween, so the count goes from 1 to 2 through this
    // one alone.
    EXPECT_EQ(Tweens::Get().KillById(42, true), 1);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(b->transform.LocalPosition().z, 2.0f);
    EXPECT_TRUE(Tweens::Get().IsTweening(b));
    // The z move on B has ended already, so its scale tween is the only one left to count.
    EXPECT_EQ(Tweens::Get().Kill(b->transform), 1);
    EXPECT_FALSE(Tweens::Get().IsTweening(b));
    Run(1.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_LT(tr.LocalPosition().y, 2.0f);
}

TEST(TweenWorldTest, HandlesFromAnEarlierWorldDoNothingInALaterOne) {
    Tween old;
    {
        World w;
        old = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {});
    }
    World w;
    float v = 0.0f;
    // This is the first tween of its world, as the old one was of its own. A handle that knew only
    // its place in the registry would take this one for its tween.
    Tween fresh = Tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    old.Kill();
    // If this reached the new tween, its value half way would be about -0.09 in place of 0.5,
    // which the last check would show.
    old.SetEase(Ease::InBack);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    w.Step(0.5f / 2);
    w.Step(0.5f / 2);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

}  // namespace
