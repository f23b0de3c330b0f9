/*
 * Checks the Animation component by moving its clock by hand: a test starts a clip, calls Advance
 * with a chosen number of seconds, then reads the state's time or weight and the pose that landed
 * on the object. The clips mostly hold constant values, so the x position shows directly how much
 * each one contributes. The cases cover fading, replay and speed, queued clips, and curves that
 * reach a child object and its material.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"

using namespace engine;

namespace {
// Two clips over the same channel so that blends are easy to read: "a" holds x = 0, "b" holds x = 10.
std::shared_ptr<AnimationClip> Hold(float x, WrapMode mode = WrapMode::Loop, float length = 1.0f) {
    // Both keys carry the same value, so the pose never depends on the clip's time; the length
    // still decides when a Once clip ends.
    auto c = std::make_shared<AnimationClip>();
    c->wrapMode = mode;
    // The empty path addresses the object that carries the Animation component itself.
    c->AddCurve("", "localPosition.x",
                AnimationCurve({{0, x}, {length, x}}, AnimationCurve::Interpolation::Linear));
    return c;
}

// Each test gets its own world and an object with clips "a" and "b" added and none started.
struct AnimationFixture : ::testing::Test {
    World world;
    SceneObject* o = world.CreateObject("Fish");
    Animation* anim = nullptr;
    void SetUp() override {
        // The object is inactive while the component is added, so playAutomatically is already
        // false when the component becomes active.
        o->SetActive(false);
        anim = o->AddComponent<Animation>();
        anim->playAutomatically = false;
        o->SetActive(true);
        anim->AddClip(Hold(0), "a");
        anim->AddClip(Hold(10), "b");
    }
    float x() const { return o->transform.LocalPosition().x; }
};
}  // namespace

// After 0.25 s of a 0.5 s fade both weights are 0.5, so x = 0 * 0.5 + 10 * 0.5 = 5. Another 0.3 s
// makes 0.55 s, past the end of the fade, which leaves "b" alone at x = 10.
TEST_F(AnimationFixture, CrossFadeBlendsWeightsOverItsTime) {
    anim->Play("a");
    anim->Advance(0.1f);
    EXPECT_EQ(x(), 0.0f);
    anim->CrossFade("b", 0.5f);
    anim->Advance(0.25f);
    EXPECT_NEAR(anim->GetState("a")->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(anim->GetState("b")->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(x(), 5.0f, 1e-4f);
    anim->Advance(0.3f);
    EXPECT_FALSE(anim->IsPlaying("a")) << "a faded out and stopped";
    EXPECT_TRUE(anim->IsPlaying("b"));
    EXPECT_NEAR(x(), 10.0f, 1e-4f);
}

// The second Play leaves the time at 0.4. At speed 2 the next 0.1 s counts as 0.2 s, giving 0.6.
TEST_F(AnimationFixture, PlayDoesNotRewindAPlayingClipAndSpeedScalesTime) {
    anim->Play("a");
    anim->Advance(0.4f);
    anim->Play("a");
    EXPECT_NEAR(anim->GetState("a")->time, 0.4f, 1e-6f);
    anim->SetSpeed("a", 2.0f);
    anim->Advance(0.1f);
    EXPECT_NEAR(anim->GetState("a")->time, 0.6f, 1e-6f);
    anim->SetTime("a", 0.0f);
    EXPECT_EQ(anim->GetState("a")->time, 0.0f);
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_TRUE(anim->IsPlaying("a")) << "a missing clip changes nothing";
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

// The bite lasts 0.5 s, so it still runs at 0.3 s and has ended at 0.6 s. In that second step "b"
// starts but has no weight yet, which is why x is still 3; the 0.1 s overrun is not credited to
// its fade. The next 0.1 s is half of the 0.2 s fade, hence weight 0.5.
TEST_F(AnimationFixture, OnceClipEndsThenQueuedClipFadesIn) {
    anim->AddClip(Hold(3, WrapMode::Once, 0.5f), "bite");
    anim->Play("bite");
    anim->CrossFadeQueued("b", 0.2f);
    anim->Advance(0.3f);
    EXPECT_TRUE(anim->IsPlaying("bite"));
    EXPECT_FALSE(anim->IsPlaying("b")) << "waits for the bite to end";
    anim->Advance(0.3f);
    EXPECT_FALSE(anim->IsPlaying("bite"));
    EXPECT_NEAR(x(), 3.0f, 1e-4f) << "the one-shot clip ends on its last pose";
    EXPECT_TRUE(anim->IsPlaying("b"));
    anim->Advance(0.1f);
    EXPECT_NEAR(anim->GetState("b")->weight, 0.5f, 1e-5f);

    // PlayNow skips the queue: "a" counts as playing right after the call, with no Advance
    // between.
    anim->CrossFadeQueued("a", 0.1f, QueueMode::PlayNow);
    EXPECT_TRUE(anim->IsPlaying("a"));
}

TEST_F(AnimationFixture, ClipsDriveChildrenAndMaterialFloats) {
    SceneObject* tail = world.CreateObject("Tail", &o->transform);
    auto* r = tail->AddComponent<ShapeRenderer>();
    auto clip = std::make_shared<AnimationClip>();
    clip->wrapMode = WrapMode::Loop;
    clip->AddCurve("Tail", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 40));
    clip->AddCurve("Tail", "material._SwimPhase", AnimationCurve::Linear(0, 0, 1, 2));
    clip->AddCurve("Tail", "material._TintColor.a", AnimationCurve::Linear(0, 1, 1, 0));
    clip->AddCurve("Nowhere", "localPosition.y", AnimationCurve::Constant(5));  // ignored, no crash
    anim->AddClip(clip, "swim");
    anim->Play("swim");
    anim->Advance(0.25f);
    EXPECT_NEAR(tail->transform.LocalEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_NEAR(r->material().GetFloat("_SwimPhase"), 0.5f, 1e-5f);
    EXPECT_NEAR(r->material().GetColor("_TintColor").a, 0.75f, 1e-5f);
    // The clip is still playing when its target goes away. Both tail and r dangle from here on, so
    // the test may only advance and must not read them.
    world.DestroyImmediate(tail);
    anim->Advance(0.25f);  // the channel's object is gone: skipped
    SUCCEED();
}
