/*
 * Runs small level props in a live world and checks what they do over simulated time: showing by
 * distance, turning, following, a letter that fades when touched, and parts put back in place. A
 * typical test builds an object switched off, adds the component, sets its fields and then
 * switches it on, so that the component is first enabled with its final settings. Results are read
 * after enough frames for timers and contacts to act, since several of these components answer
 * later than the change that causes them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PropsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/render/ShapeRenderer.h"
#include "game/LevelDesign/DistanceActivation.h"
#include "game/LevelDesign/Infinite_Rotation.h"
#include "game/LevelDesign/InteractiveLetter.h"
#include "game/LevelDesign/ResetTransforms.h"
#include "game/LevelDesign/TrackPosition.h"

using namespace engine;

TEST_F(PropsTest, DistanceActivationShowsNearAndHidesOnlyClearlyBeyond) {
    SceneObject* prop = MakeObject("Prop");
    SceneObject* shown = MakeObject("Shown");
    // Off while the component is set up: enabling it is what hides `shown`, and that needs the
    // target to be assigned already.
    prop->SetActive(false);
    auto* d = prop->AddComponent<DistanceActivation>();
    d->targetObject = shown;
    d->distance = 10;
    d->distanceDeactivation = true;
    prop->SetActive(true);
    EXPECT_FALSE(shown->activeSelf()) << "hidden when enabled";

    // The steps share one prop, so each expectation rests on the state left by the step before. In
    // squares the hiding limit is 1.28 x 100 = 128: 11.0 gives 121 and keeps what 9.5 switched on,
    // 11.5 gives 132.25 and hides it. Coming from hidden, 10.5 stays hidden because it is not yet
    // within 10.
    struct Step {
        float x;
        bool shown;
    };
    // Showing within 10; hiding only past sqrt(1.28) x 10, about 11.3.
    for (Step s :
         {Step{10.5f, false}, Step{9.5f, true}, Step{11.0f, true}, Step{11.5f, false}, Step{9.9f, true}}) {
        MovePlayer({s.x, 0, 0});
        // 126 frames: the answer is expected within about two seconds of the move, not on the
        // frame of the move itself.
        Seconds(2.1f);
        EXPECT_EQ(shown->activeSelf(), s.shown) << "player at " << s.x;
    }
}

TEST_F(PropsTest, InfiniteRotationOnRealTimeTurnsWhileTheGameIsPaused) {
    // The second pass is the control. With the flag off, the same spinner at time scale zero must
    // keep its angle exactly, so the turn in the first pass can be put down to the flag.
    for (bool ignoreTimescale : {true, false}) {
        SceneObject* o = MakeObject("Spinner");
        auto* r = o->AddComponent<Infinite_Rotation>();
        r->direction = {0, 0, 90};
        r->ignoreTimescale = ignoreTimescale;
        Time::SetTimeScale(0.0f);
        Frames(1);
        float before = o->transform.EulerAngles().z;
        Frames(30);
        float turned = std::fabs(o->transform.EulerAngles().z - before);
        // Set back before the expectations: the scale is changed through a static call, not on
        // this world, so a paused clock could outlast the spinner.
        Time::SetTimeScale(1.0f);
        if (ignoreTimescale)
            EXPECT_GT(turned, 1.0f);
        else
            EXPECT_EQ(turned, 0.0f);
        world->Destroy(o);
    }
}

TEST_F(PropsTest, TrackPositionFollowsItsAxesOnlyAndHoldsItsHeight) {
    SceneObject* target = MakeObject("Target", {5, -20, 3});
    SceneObject* o = MakeObject("Follower", {1, 2, 0.5f});
    o->SetActive(false);
    auto* t = o->AddComponent<TrackPosition>();
    t->target = target;
    t->trackX = true;
    t->interval = 0.1f;
    o->SetActive(true);
    // 12 frames, twice the 0.1 s interval, so at least one update falls inside the wait.
    Seconds(0.2f);
    EXPECT_EQ(o->transform.Position(), (Vector3{5, 2, 0.5f})) << "x followed, y and z kept";

    // Changed on the running component, without switching it off and on: tracking has to read
    // these fields as it goes.
    t->trackY = true;
    // The target's y of -20 lies under this range, so the follower stops at -4 instead of going
    // down to it.
    t->minMaxY = {-4, 8};
    Seconds(0.2f);
    EXPECT_EQ(o->transform.Position().y, -4.0f) << "held at the lowest height";
}

TEST_F(PropsTest, ALetterTouchedTwiceFadesOnceAndStopsBlockingAfterTwoSeconds) {
    SceneObject* root = MakeObject("Letter", {3, 0, 0});
    root->SetActive(false);
    // The letter's body carries the glyph's collider, so its contacts reach the letter.
    root->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    SceneObject* glyph = world->CreateObject("Glyph", &root->transform);
    auto* shape = glyph->AddComponent<ShapeRenderer>();
    auto* box = glyph->AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    auto* letter = root->AddComponent<InteractiveLetter>();
    letter->letter = glyph;
    letter->animFromDuration = 0.2f;
    root->SetActive(true);
    EXPECT_FALSE(shape->enabled()) << "hidden until it appears";
    // Longer than the 0.2 s appearance set above, so the glyph must be visible by now.
    Seconds(0.5f);
    EXPECT_TRUE(shape->enabled());

    auto* body = player->GetComponent<Rigidbody2D>();
    // The player's circle (radius 0.33) reaches x = 1.83 and the glyph's box begins at 2.5. At 6
    // m/s the gap of 0.67 closes in about 0.11 s, well inside the 0.2 s that follow.
    body->SetPosition({1.5f, 0});
    body->SetVelocity({6, 0});
    Seconds(0.2f);
    ASSERT_TRUE(letter->touched) << "the player bumped into it";
    EXPECT_EQ(letter->animatedAlpha, 0.0f);
    // The same run again gives a second contact while the first fade is under way. The letter must
    // neither start over nor lose its collider early; this check comes about 0.3 s after the first
    // contact.
    body->SetPosition({1.5f, 0});
    body->SetVelocity({6, 0});
    Seconds(0.2f);
    EXPECT_TRUE(box->enabled()) << "still solid before 2 s";
    // Now about 2.3 s after the first contact, past the 2 s for which the glyph stays solid.
    Seconds(2.0f);
    EXPECT_FALSE(box->enabled());
    Seconds(1.0f);
    EXPECT_FALSE(root->activeSelf()) << "gone when its one fade completes";
}

TEST_F(PropsTest, ResetTransformsPutsPartsBackAndReturnsOnlyWhatItsPoolSpawned) {
    SceneObject* o = MakeObject("Piece");
    o->SetActive(false);
    SceneObject* part = world->CreateObject("Part", &o->transform);
    // This pose, held when the piece is enabled, is the one the part must return to after being
    // moved and turned below.
    part->transform.SetLocalPosition({1, 2, 0});
    auto* reset = o->AddComponent<ResetTransforms>();
    reset->transforms = {part};
    reset->autoDisableTimer = 0.5f;
    reset->spawnPool = "Effects";
    o->SetActive(true);
    part->transform.SetLocalPosition({7, 7, 0});
    part->transform.SetLocalEulerAngles({0, 0, 45});
    // Must exist before the timer runs out, because the message is logged during the frames that
    // follow.
    LogCapture log;
    // 36 frames against a timer of 30: the timer has run out and the return to the pool has been
    // refused.
    Seconds(0.6f);
    EXPECT_TRUE(o->activeSelf()) << "placed in the scene, not the pool's to take";
    EXPECT_TRUE(log.Contains("did not come from the pool"));
    // By the time the piece is off, the part must have its starting pose again: from (7, 7, 0) to
    // (1, 2, 0), and from 45 degrees to 0.
    o->SetActive(false);
    EXPECT_EQ(part->transform.LocalPosition(), (Vector3{1, 2, 0}));
    EXPECT_NEAR(part->transform.LocalEulerAngles().z, 0.0f, 1e-4f);
}

TEST_F(PropsTest, ResetTransformsReturnsASpawnedPieceAfterItsTimerButNeverAtTheMinimum) {
    // Both templates are written before the pool is asked for them by name. Their spawnPool must
    // name the pool they are spawned from below, or the timed piece could not go back to it.
    WriteContent(
        "templates/TimedPiece.json",
        R"({"objects":[{"name":"TimedPiece","components":[{"type":"ResetTransforms","autoDisableTimer":0.5,"spawnPool":"Effects"}]}]})");
    WriteContent(
        "templates/InstantPiece.json",
        R"({"objects":[{"name":"InstantPiece","components":[{"type":"ResetTransforms","autoDisableTimer":0.1,"spawnPool":"Effects"}]}]})");
    SpawnPool& pool = Pools::Get(*world).Pool("Effects");
    SceneObject* timed = pool.Spawn("TimedPiece").Get();
    SceneObject* instant = pool.Spawn("InstantPiece").Get();
    ASSERT_NE(timed, nullptr);
    ASSERT_NE(instant, nullptr);
    // Both pieces live through the same 36 frames. A timer of 0.5 s ends at frame 30; one of 0.1 s
    // would have ended at frame 6 if it counted, so the second piece still being out shows that it
    // does not.
    Seconds(0.6f);
    EXPECT_FALSE(pool.IsSpawned(timed));
    EXPECT_TRUE(pool.IsSpawned(instant)) << "0.1 s is no timer";
}
