/*
 * Checks the two data types under the animation players without any scene: curves are evaluated at
 * chosen times, and clips are parsed from JSON and asked to map running time onto their length.
 * Content that must be refused is covered as well.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"

using namespace engine;

TEST(AnimationCurve, EvaluatesByInterpolation) {
    using I = AnimationCurve::Interpolation;
    // Each row is one evaluation on the same three keys. The Step rows on either side of t = 1
    // show that a value holds until the next key is reached.
    struct Case {
        I mode;
        float t;
        float expected;
    };
    // Keys (0, 0), (1, 10), (2, 0).
    const Case cases[] = {
        {I::Linear, 0.5f, 5.0f},  {I::Linear, 1.5f, 5.0f}, {I::Step, 0.99f, 0.0f}, {I::Step, 1.0f, 10.0f},
        {I::Smooth, 1.0f, 10.0f}, {I::Smooth, 0.5f, 5.0f},  // flat ends and a flat peak: symmetric
        {I::Linear, -3.0f, 0.0f}, {I::Linear, 9.0f, 0.0f},  // held outside the keys
    };
    for (const Case& c : cases) {
        AnimationCurve curve({{1, 10}, {0, 0}, {2, 0}}, c.mode);  // unsorted on purpose
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-4f) << static_cast<int>(c.mode) << " at " << c.t;
    }
    // A straight line would give exactly 1 at t = 0.1, so a smaller value means a slow start. A
    // curve without keys evaluates to 0.
    AnimationCurve smooth({{0, 0}, {1, 10}}, I::Smooth);
    EXPECT_LT(smooth.Evaluate(0.1f), 1.0f) << "eases in";
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

// With no explicit length the clip takes the latest key of its curves, here 1 from the second
// curve. Keys may be pairs or time/value objects. Channel 3 is alpha, the fourth colour component.
TEST(AnimationClip, ReadsContentAndRefusesBadContent) {
    std::string err;
    auto good = AnimationClip::FromJson(nlohmann::json::parse(R"({
        "wrapMode": "loop",
        "curves": [
            {"path": "Tail", "property": "localEulerAngles.z", "interpolation": "linear", "keys": [[0, -10], [0.5, 10]]},
            {"property": "material._SwimPhase", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 6.28}]},
            {"property": "material._TintColor.a", "keys": [[0, 1]]}
        ]})"),
                                        "swim", err);
    ASSERT_TRUE(good) << err;
    EXPECT_EQ(good->wrapMode, WrapMode::Loop);
    EXPECT_EQ(good->length, 1.0f);
    ASSERT_EQ(good->bindings.size(), 3u);
    EXPECT_EQ(good->bindings[0].path, "Tail");
    EXPECT_EQ(good->bindings[1].property, AnimatedProperty::MaterialFloat);
    EXPECT_EQ(good->bindings[2].channel, 3);
    EXPECT_NEAR(good->WrapTime(2.25f), 0.25f, 1e-5f);

    const char* bad[] = {
        R"([])",
        R"({"curves": 3})",
        R"({"wrapMode": "sometimes", "curves": []})",
        R"({"curves": [{"property": "localPosition.w", "keys": [[0, 1]]}]})",
        R"({"curves": [{"property": "localPosition.x", "keys": []}]})",
        R"({"curves": [{"property": "localPosition.x", "keys": [[0]]}]})",
        R"({"curves": [{"property": "localPosition.x", "interpolation": "bouncy", "keys": [[0, 1]]}]})",
        R"({"curves": [{"keys": [[0, 1]]}]})",
        R"({"curves": [], "length": -1})",
    };
    for (const char* text : bad) {
        // Cleared each time so that a message from the previous text cannot satisfy the check
        // below.
        err.clear();
        EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::parse(text), "bad", err), nullptr) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
}

// With length 2, Loop maps 5 to 5 - 4 = 1, and PingPong runs backwards after 2, so 3.5 becomes 4 -
// 3.5 = 0.5. Once stops at 2, and ClampForever holds negative time at 0.
TEST(AnimationClip, WrapModesMapStateTime) {
    AnimationClip c;
    c.length = 2.0f;
    EXPECT_NEAR(c.WrapTime(5.0f, WrapMode::Loop), 1.0f, 1e-5f);
    EXPECT_NEAR(c.WrapTime(3.0f, WrapMode::PingPong), 1.0f, 1e-5f);
    EXPECT_NEAR(c.WrapTime(3.5f, WrapMode::PingPong), 0.5f, 1e-5f);
    EXPECT_NEAR(c.WrapTime(5.0f, WrapMode::Once), 2.0f, 1e-5f);
    EXPECT_NEAR(c.WrapTime(-1.0f, WrapMode::ClampForever), 0.0f, 1e-5f);
}
