/*
 * Exercises the Animator state machine on a controller built from JSON text, with time moved by
 * explicit Advance calls. Each state of that controller holds its own constant x, so the object's
 * position tells which state, or which mix of two, is posing it. Further tests feed the controller
 * parser content it must refuse, and count log lines to show that a fault repeated frame after
 * frame is reported once.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/Sandbox.h"

using namespace engine;

namespace {
// The states hold x = 0 (Swim), 10 (Attack1), -10 (shield) and 5 (Rest), and the expected
// positions below depend on these values. Only Swim is scaled by the Speed parameter. No
// transition leads to or from Rest, so a test reaches it only by asking for it directly. Exit time
// is a fraction of the clip: 1.0 on Attack1 means the end of its 0.5 s. The parameter "Shield" and
// the state "shield" differ in case.
const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "float", "default": 1},
                 {"name": "Bite", "type": "trigger"},
                 {"name": "Shield", "type": "bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Swim",
    "states": [
      {"name": "Swim", "speedParameter": "Speed",
       "clip": {"wrapMode": "loop", "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]}},
      {"name": "Attack1",
       "clip": {"wrapMode": "once", "curves": [{"property": "localPosition.x", "keys": [[0, 10], [0.5, 10]]}]}},
      {"name": "shield",
       "clip": {"curves": [{"property": "localPosition.x", "keys": [[0, -10], [1, -10]]}]}},
      {"name": "Rest",
       "clip": {"wrapMode": "loop", "curves": [{"property": "localPosition.x", "keys": [[0, 5], [1, 5]]}]}}],
    "transitions": [
      {"from": "Any", "to": "Attack1", "duration": 0.2, "conditions": [{"parameter": "Bite", "mode": "if"}]},
      {"from": "Attack1", "to": "Swim", "duration": 0, "hasExitTime": true, "exitTime": 1.0},
      {"from": "Swim", "to": "shield", "duration": 0, "conditions": [{"parameter": "Shield", "mode": "if"}]},
      {"from": "shield", "to": "Swim", "duration": 0, "conditions": [{"parameter": "Shield", "mode": "ifnot"}]}]}]
})";

// Each test starts in Swim with a freshly parsed controller. A parse failure is fatal in SetUp, so
// the test body is then not run against an animator without a controller.
struct AnimatorFixture : ::testing::Test {
    World world;
    SceneObject* o = world.CreateObject("Fish");
    Animator* animator = o->AddComponent<Animator>();
    void SetUp() override {
        std::string err;
        auto c = AnimatorController::FromJson(nlohmann::json::parse(kController), "fish", err);
        ASSERT_TRUE(c) << err;
        animator->SetController(c);
    }
    float x() const { return o->transform.LocalPosition().x; }
    // Accepts the plain state name or the name prefixed by its layer, as in "Base Layer.Swim".
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
};
}  // namespace

// After 0.1 s of the 0.2 s blend x is midway between 0 and 10. Swim is still the current state
// then and Attack1 the next one, and the trigger is already cleared, so it cannot fire a second
// attack. At 0.25 s the blend is over. A further 0.5 s carries the 0.5 s clip past its exit time,
// and the return has duration 0, so Swim is current within the same Advance.
TEST_F(AnimatorFixture, TriggerBlendsIntoAttackAndExitTimeReturns) {
    EXPECT_TRUE(In("Swim"));
    EXPECT_TRUE(In("Base Layer.Swim"));
    animator->SetTrigger("Bite");
    animator->Advance(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Attack1"));
    EXPECT_NEAR(x(), 5.0f, 1e-3f) << "half-way through a 0.2 s blend";
    EXPECT_FALSE(animator->GetBool("Bite")) << "the trigger was consumed";
    animator->Advance(0.15f);
    EXPECT_TRUE(In("Attack1"));
    EXPECT_NEAR(x(), 10.0f, 1e-3f);
    animator->Advance(0.5f);
    EXPECT_TRUE(In("Swim")) << "the one-shot attack left at its end";
}

// Both shield transitions have duration 0, so one tiny step is enough to complete each of them.
TEST_F(AnimatorFixture, BoolConditionsAndDirectPlay) {
    animator->SetBool("Shield", true);
    animator->Advance(0.01f);
    EXPECT_TRUE(In("shield"));
    EXPECT_NEAR(x(), -10.0f, 1e-3f);
    animator->SetBool("Shield", false);
    animator->Advance(0.01f);
    EXPECT_TRUE(In("Swim"));

    // Play takes effect at once, without an Advance. The last argument is normalized: 0.5 is
    // halfway through the clip, or 0.25 s.
    animator->Play("Base Layer.Attack1", -1, 0.5f);
    EXPECT_TRUE(In("Attack1"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    // 0.1 s of a 0.4 s fade gives Swim a weight of 0.25, so x = 10 * 0.75 + 0 * 0.25 = 7.5.
    // Attack1 has then reached 0.35 s of its 0.5 s, short of its exit time.
    animator->CrossFadeInFixedTime("Swim", 0.4f);
    animator->Advance(0.1f);
    EXPECT_NEAR(x(), 7.5f, 1e-3f);

    LogCapture log;
    animator->Play("NoSuchState");
    EXPECT_TRUE(log.Contains("no state"));
}

// A state asked for again while the fade to it runs (a creature's tick every 0.5 s with a 1.5 s fade)
// is still reached when the fade ends.
TEST_F(AnimatorFixture, AskingAgainForTheStateAFadeIsHeadingToLetsItFinish) {
    // Three ticks of 0.5 s add up to exactly the 1.5 s fade. If a repeated request restarted the
    // fade, it would be only a third done after the last tick and Swim would still be current.
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_TRUE(In("Swim")) << tick;
        animator->CrossFadeInFixedTime("Rest", 1.5f);
        animator->Advance(0.5f);
    }
    EXPECT_TRUE(In("Rest"));
    EXPECT_NEAR(x(), 5.0f, 1e-3f);
}

// Swim's clip lasts 1 s, so seconds and normalized time agree at speed 1. The steps add 0.5, then
// 0.5 * 0.5 = 0.25, then 0.5 * 0.5 * 2 = 0.5, as the parameter and the animator's own speed
// multiply. The result of 1.25 shows that normalizedTime of a looping state keeps counting past 1
// instead of wrapping.
TEST_F(AnimatorFixture, SpeedsScaleStateTime) {
    animator->Advance(0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    animator->SetFloat("Speed", 0.5f);
    animator->Advance(0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
    animator->speed = 2.0f;
    animator->Advance(0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);
    EXPECT_EQ(animator->GetFloat(Animator::StringToHash("Speed")), 0.5f);
}

TEST(AnimatorController, RefusesBadContent) {
    // All of these parse as JSON, so the refusal comes from FromJson itself. In order: no layers,
    // no states, an unknown default state, an unknown parameter type, a transition to an unknown
    // state, a transition with neither condition nor exit time, a condition on an undeclared
    // parameter, and a clip that cannot be found.
    const char* bad[] = {
        R"({"layers": []})",
        R"({"layers": [{"states": []}]})",
        R"({"layers": [{"states": [{"name": "A"}], "defaultState": "B"}]})",
        R"({"parameters": [{"name": "P", "type": "colour"}], "layers": [{"states": [{"name": "A"}]}]})",
        R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]}]})",
        R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A"}]}]})",
        R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
            "conditions": [{"parameter": "Nope"}]}]}]})",
        R"({"layers": [{"states": [{"name": "A", "clip": "no-such-clip-anywhere"}]}]})",
    };
    LogCapture log;  // the missing clip is logged by the clip registry
    for (const char* text : bad) {
        std::string err;
        EXPECT_EQ(AnimatorController::FromJson(nlohmann::json::parse(text), "bad", err), nullptr) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
}

// The game drives its animators every frame: a missing or damaged controller and an unknown name are
// reported once, not once a frame (and a damaged file once for all the animators that name it).
class AnimatorFaults : public testsupport::Sandbox {};

TEST_F(AnimatorFaults, AreReportedOnce) {
    UseOwnContent();
    // The text breaks off inside the states array, so it is not even valid JSON. It has to be in
    // place before an animator names it.
    WriteContent("animators/Damaged.json", R"({"layers": [{"states": [)");
    World world;
    // Plays the part of 50 game frames with two calls each, giving a fault 100 chances to be
    // logged.
    auto drive = [](Animator* a, const char* parameter, const char* state) {
        for (int frame = 0; frame < 50; ++frame) {
            a->SetFloat(parameter, 1.0f);
            a->Play(state);
        }
    };
    LogCapture log;
    Animator* bare = world.CreateObject("Fish")->AddComponent<Animator>();
    drive(bare, "Speed", "Swim");
    // The parameter and the state are both unknown here too, but without a controller only its
    // absence is reported.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("no controller"));

    for (int i = 0; i < 3; ++i) {
        SceneObject* o = world.CreateObject("Fish");
        // The controller name is set while the object is inactive, so it is known by the time the
        // animator becomes active.
        o->SetActive(false);
        Animator* a = o->AddComponent<Animator>();
        a->controllerName.name = "Damaged";
        o->SetActive(true);
        drive(a, "Speed", "Swim");
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the damaged file, once for all its animators";
    EXPECT_TRUE(log.Contains("Damaged"));
    // The warning count is still the one from the bare animator: a controller that failed to load
    // gives an error and no extra "no controller" warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    std::string err;
    // The animator that warned earlier now gets a working controller. "Sped" and "NoSuchState" are
    // both unknown to it, so the count goes from 1 to 3.
    bare->SetController(AnimatorController::FromJson(nlohmann::json::parse(kController), "fish", err));
    drive(bare, "Sped", "NoSuchState");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3) << "one for each unknown name";
    // The registry is static and outlives this test's world, so it is emptied to keep the damaged
    // entry away from later tests.
    AnimatorController::ClearRegistry();
}
