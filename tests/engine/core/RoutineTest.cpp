/*
 * Tests routines, coroutines that a component starts and the world resumes from Step. Runner
 * offers small routines that append to its log, so the order of the entries shows how far each one
 * ran and when. The tests start them directly or by registered name, step frames, and then check
 * the log and the number of routines still alive. A recurring rule is that deactivating the object
 * ends its routines and pending invokes for good, and reactivating does not bring them back.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "tests/support/TestTypes.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class Runner : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Waits(float s) {
        flag = true;  // runs at once when started
        log.push_back("begin");
        co_await Seconds(s);
        log.push_back("after");
    }
    // Writes one line for each frame waited, so the length of the log counts the resumes.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame");
        }
    }
    Routine Outer() {
        // Waits for the inner routine to finish; the last line appears in the same frame as the
        // second "frame", without a frame in between.
        log.push_back("outer");
        co_await Frames(2);
        log.push_back("outer-done");
    }
    Routine Real(float s) {
        co_await RealSeconds(s);
        log.push_back("real");
    }
    // Deactivating the own object stops the routine; it must not run on past a nested routine.
    Routine LeavesThenNests() {
        gameObject().SetActive(false);
        co_await Frames(1);
        log.push_back("after-nested");
    }
    Routine Leaves() {
        // The own routine is stopped while it is still running. co_return ends it at once, so the
        // caller's co_await has nothing left to wait for and could wrongly run on.
        gameObject().SetActive(false);
        co_return;
    }
    Routine NestsALeaver() {
        co_await Leaves();
        log.push_back("after-leaver");
    }
    // Has no end of its own, so it only goes away when stopped by name or by deactivation.
    Routine Named() {
        while (true) co_await NextFrame();
    }
    void Ping() { log.push_back("ping"); }

    static void Reflect(TypeBuilder<Runner>& t) {
        // Registers the names under which StartRoutine, StopRoutine and Invoke find these members
        // from a string.
        t.Routine("Named", &Runner::Named);
        t.Message("Ping", &Runner::Ping);
    }
};
TEST_COMPONENTS(Runner);

class RoutineTest : public ::testing::Test {
protected:
    // Has to come first: the object and its Runner are created from it by the initialisers below.
    World world;
    SceneObject* obj = world.CreateObject("R");
    Runner* r = obj->AddComponent<Runner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};
}  // namespace

TEST_F(RoutineTest, RunsEagerlyUpToItsFirstWait) {
    r->StartRoutine(r->Waits(0.1f));
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->log, std::vector<std::string>{"begin"});
    // The wait of 0.1 s lasts about 6 frames. After 5 (0.083 s) nothing may have happened; 2 more
    // (0.117 s) are past it.
    Frames(5);
    EXPECT_EQ(r->log.size(), 1u);
    Frames(2);
    EXPECT_EQ(r->log.back(), "after");
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroRealWaitsDoNot) {
    r->StartRoutine(r->Waits(0.05f));
    r->StartRoutine(r->Real(0.05f));
    // Both waits have already begun at this point. Ten frames are 0.167 s of real time, well past
    // 0.05 s, while scaled time does not move; the 5 frames after restoring the scale let the
    // other wait finish.
    world.time.timeScale = 0.0f;
    Frames(10);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
    world.time.timeScale = 1.0f;
    Frames(5);
    EXPECT_EQ(r->log.back(), "after");
}

TEST_F(RoutineTest, NestedRoutineIsAwaited) {
    r->StartRoutine(r->Outer());
    EXPECT_EQ(r->log, std::vector<std::string>{"outer"});
    Frames(1);
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer", "frame", "frame", "outer-done"}));
}

TEST_F(RoutineTest, DeactivationStopsEveryRoutineOfTheObject) {
    r->StartRoutine(r->Frames(100));
    r->StartRoutine("Named");
    EXPECT_TRUE(r->IsRoutineRunning("Named"));
    Frames(2);
    obj->SetActive(false);
    EXPECT_FALSE(r->IsRoutineRunning("Named"));
    obj->SetActive(true);
    Frames(3);
    // The two entries are from the frames before deactivation. Three frames after reactivation add
    // none.
    EXPECT_EQ(r->log.size(), 2u) << "stopped routines never resume";
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, AStoppedRoutineGoesNoFurtherThanItsNestedWait) {
    r->StartRoutine(r->LeavesThenNests());
    // StartRoutine runs the body at once, so the object is already inactive when it returns. It
    // must be active again, because starting on an inactive object is refused.
    obj->SetActive(true);
    r->StartRoutine(r->NestsALeaver());
    obj->SetActive(true);
    Frames(3);
    EXPECT_TRUE(r->log.empty()) << r->log.front();
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, StopByNameStopsEveryCopyOnlyOnThatComponent) {
    auto* other = world.CreateObject("O")->AddComponent<Runner>();
    r->StartRoutine("Named");
    r->StartRoutine("Named");
    other->StartRoutine("Named");
    // Ends both copies on this component; the routine of the same name on the other object keeps
    // running.
    r->StopRoutine("Named");
    EXPECT_FALSE(r->IsRoutineRunning("Named"));
    EXPECT_TRUE(other->IsRoutineRunning("Named"));
}

TEST_F(RoutineTest, StartingOnInactiveObjectIsRefused) {
    obj->SetActive(false);
    // The returned id 0 means that nothing was started.
    EXPECT_EQ(r->StartRoutine(r->Frames(1)), 0u);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, InvokeIsCancelledByDeactivation) {
    r->Invoke("Ping", 0.05f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    Frames(5);
    EXPECT_EQ(r->log, std::vector<std::string>{"ping"});
    // The first call came due within 5 frames and ran once. This one is pending when the object
    // goes inactive, so 10 frames, far past 0.05 s, must not add a second "ping".
    r->Invoke("Ping", 0.05f);
    obj->SetActive(false);
    obj->SetActive(true);
    Frames(10);
    EXPECT_EQ(r->log.size(), 1u);
}

TEST_F(RoutineTest, UntilAndWhileWaitForConditions) {
    bool open = false;
    // A coroutine made from a lambda reads its captures through the lambda object, which is not
    // copied into the coroutine. Keeping it in a named local lets it outlive the waits; a
    // temporary would be gone at the first resume.
    auto until = [&]() -> Routine {
        co_await Until([&] { return open; });
        r->log.push_back("until");
    };
    auto whileR = [&]() -> Routine {
        co_await While([&] { return !open; });
        r->log.push_back("while");
    };
    r->StartRoutine(until());
    r->StartRoutine(whileR());
    Frames(3);
    EXPECT_TRUE(r->log.empty());
    open = true;
    // One frame is enough: the conditions are tested again in each Step, and the routines resume
    // in the order they were started.
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"until", "while"}));
}
