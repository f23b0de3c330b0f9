/*
 * Builds tween sequences in a real World, advances it in fixed steps and checks where the parts
 * have moved two objects, which callbacks ran and in what order. Each test composes one or two
 * sequences, then alternates Run with expectations, so a check depends on all the time run before
 * it in that test. The callbacks write to a shared log or to local counters, which the
 * expectations then read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// An eighth is a power of two, so sums of steps carry no rounding error. That is what lets linear
// positions be compared with exact equality below.
constexpr float kStep = 0.125f;

class SequenceTest : public ::testing::Test {
protected:
    World world;
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    std::vector<std::string> log;

    // Turns the time into a whole number of steps by rounding, so Run(0.5f) makes 4 steps. Pass
    // multiples of 0.125: 0.3 would become 2 steps and end at 0.25.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) world.Step(kStep);
    }
    std::function<void()> Note(std::string s) {
        return [this, s] { log.push_back(s); };
    }
};

TEST_F(SequenceTest, PartsPlayOnOneTimeLineWithInsertIntervalAndCallbacks) {
    // A moves during 0..1, B scales during 0.5..1.5 (inserted), then a pause and a callback at 2.
    Sequence s =
        Sequence::Create()
            .Append(Tween::LocalMoveX(a->transform, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("a")))
            .Insert(0.5f, Tween::ScaleX(b->transform, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("b")))
            .AppendInterval(0.5f)
            .AppendCallback(Note("callback"))
            .OnComplete(Note("sequence"));
    // The inserted part ends at 0.5 + 1 = 1.5, later than the appended one at 1. The interval
    // counts from that later end, giving 2, and the callback adds no time.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    struct Step {
        float until;
        float ax, bx;
        std::vector<std::string> log;
    };
    // The log column is cumulative, so each row also proves that nothing ran early or twice. At
    // 0.75 B has played 0.25 of its second from scale 1 to 2, hence 1.25.
    const Step steps[] = {
        {0.25f, 0.25f, 1.0f, {}},
        {0.75f, 0.75f, 1.25f, {}},
        {1.0f, 1.0f, 1.5f, {"a"}},
        {1.75f, 1.0f, 2.0f, {"a", "b"}},
        {2.0f, 1.0f, 2.0f, {"a", "b", "callback", "sequence"}},
    };
    float now = 0.0f;
    for (const Step& st : steps) {
        // The table holds absolute times, so only the difference to the previous row is run.
        Run(st.until - now);
        now = st.until;
        EXPECT_FLOAT_EQ(a->transform.LocalPosition().x, st.ax) << "at " << now;
        EXPECT_FLOAT_EQ(b->transform.LocalScale().x, st.bx) << "at " << now;
        EXPECT_EQ(log, st.log) << "at " << now;
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinRunsAlongsideTheLastPartAndDelaysShiftParts) {
    // The joined part shares the start of the second one, 0.5, and its delay moves it to 0.75. It
    // therefore ends at 1.25, after the part it was joined to.
    Sequence::Create()
        .Append(Tween::LocalMoveX(a->transform, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveY(a->transform, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::LocalMoveZ(a->transform, 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f));
    Run(0.75f);
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(1.0f, 0.5f, 0.0f))
        << "the joined part waits for its delay";
    Run(0.25f);
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(1.0f, 1.0f, 0.5f));
    Run(0.25f);
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(1.0f, 1.0f, 1.0f));
}

TEST_F(SequenceTest, RestartLoopsRewindPartsAndRepeatCallbacks) {
    int callbacks = 0, partsDone = 0, done = 0;
    Sequence::Create()
        .AppendCallback([&] { ++callbacks; })
        .Append(Tween::LocalMoveX(a->transform, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            ++partsDone;
        }))
        .Append(Tween::LocalMoveY(a->transform, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            ++partsDone;
        }))
        .SetLoops(2)
        .OnComplete([&] { ++done; });
    Run(0.75f);
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(1.0f, 0.5f, 0.0f));
    Run(0.5f);  // 0.25 into the second loop: the later part is back at its start too
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(callbacks, 2);
    Run(0.75f);
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(1.0f, 1.0f, 0.0f));
    // Two parts in two loops make four completions, while the sequence reports its own end once,
    // after the last loop.
    EXPECT_EQ(partsDone, 4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimeLineBackwards) {
    Sequence s = Sequence::Create()
                     .Append(Tween::LocalMoveX(a->transform, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .Append(Tween::LocalMoveY(a->transform, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .SetLoops(-1, LoopType::Yoyo);
    // One pass lasts 1 s, so 1.25 is 0.25 into the way back, which is 0.75 on the time line: x is
    // done and y is half way.
    Run(1.25f);
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(1.0f, 0.5f, 0.0f));
    Run(0.5f);
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(0.5f, 0.0f, 0.0f)) << "back through the second part";
    Run(0.375f);
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(0.25f, 0.0f, 0.0f)) << "forward again";
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, KillingASequenceStopsItsPartsAndADestroyedPartLeavesTheRest) {
    int completions = 0;
    Sequence s = Sequence::Create()
                     .Append(Tween::LocalMoveX(a->transform, 1.0f, 1.0f).OnComplete([&] { ++completions; }))
                     .Join(Tween::LocalMoveX(b->transform, 1.0f, 1.0f).SetEase(Ease::Linear))
                     .OnComplete([&] { ++completions; });
    Run(0.25f);
    // Destroying A takes away the target of the first part only. That part must drop out without
    // counting as a completion, which the zero at the end confirms.
    world.Destroy(a);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b->transform.LocalPosition().x, 0.75f) << "the other part plays on";
    s.Kill();
    Run(0.5f);
    EXPECT_FLOAT_EQ(b->transform.LocalPosition().x, 0.75f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::Get().ActiveCount(), 0);
}

TEST_F(SequenceTest, PartsThatCannotJoinAreRefused) {
    Tween playing = Tween::LocalMoveX(a->transform, 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    Tween owned = Tween::LocalMoveY(b->transform, 1.0f, 0.5f);
    // Appending hands the tween over to this sequence, so the second one can no longer take it.
    Sequence first = Sequence::Create().Append(owned);
    Sequence second = Sequence::Create().Append(playing).Append(owned).AppendInterval(0.25f);
    EXPECT_FLOAT_EQ(first.Duration(), 0.5f);
    // Both tweens are refused, one because it already plays and one because it has an owner. Only
    // the interval of 0.25 counts.
    EXPECT_FLOAT_EQ(second.Duration(), 0.25f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(a->transform.LocalPosition().x, 1.0f) << "still playing on its own";
    EXPECT_FLOAT_EQ(b->transform.LocalPosition().y, 1.0f);
}

TEST_F(SequenceTest, CompletingASequenceRunsItsRemainingCallbacksInOrder) {
    Sequence s = Sequence::Create()
                     .Append(Tween::LocalMoveX(a->transform, 3.0f, 1.0f).OnComplete(Note("part")))
                     .AppendCallback(Note("one"))
                     .AppendInterval(1.0f)
                     .AppendCallback(Note("two"))
                     .OnComplete(Note("sequence"));
    Run(0.25f);
    // Only 0.25 of 2 s has played, so the part's end, both callbacks and the sequence's own end
    // are all still due. They must run in time line order within this one call.
    s.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"part", "one", "two", "sequence"}));
    EXPECT_EQ(a->transform.LocalPosition().x, 3.0f);
}

}  // namespace
