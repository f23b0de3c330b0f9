/*
 * Exercises CallbackList with listeners that change it, or destroy each other, while it is being
 * raised. Every Listener call appends to one shared log, so a test states the expected order of
 * calls as a list of names. A listener's optional hook runs inside its handler, which is how a
 * test acts in the middle of a raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/InGame/CallbackList.h"
#include "tests/support/TestTypes.h"

using namespace engine;

namespace callbacktest {

// Shared by all listeners and kept between tests, which is why the fixture clears it in SetUp.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Listener : public Component {
public:
    // Left empty, the listener only records its call.
    std::function<void(Listener&)> then;
    void Handle() {
        // Recorded before the hook runs, so calls caused by the hook appear after this one.
        Calls().push_back(name());
        if (then) then(*this);
    }
    void Other() { Calls().push_back(name() + ".Other"); }
};
TEST_COMPONENTS(Listener);

}  // namespace callbacktest

using callbacktest::Calls;
using callbacktest::Listener;

namespace {
class CallbackListTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    Listener* Make(const char* n) { return world.CreateObject(n)->AddComponent<Listener>(); }
    // Declared before the list, so it is destroyed after it.
    World world;
    ::CallbackList list;
};
}  // namespace

TEST_F(CallbackListTest, ListenersRunInSubscriptionOrderAndAreAddedOnce) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    list.Add(b, &Listener::Handle);
    list.Add(a, &Listener::Handle);
    // A repeat of the same object and method is ignored and keeps its first position, while
    // another method of the same object counts as a separate entry.
    list.Add(b, &Listener::Handle);
    list.Add(a, &Listener::Other);
    list.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B", "A", "A.Other"}));
    list.Remove(b, &Listener::Handle);
    // Removing an entry that is already gone has no effect.
    list.Remove(b, &Listener::Handle);
    Calls().clear();
    list.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "A.Other"}));
}

TEST_F(CallbackListTest, UnsubscribingDuringARaiseIsSafe) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    Listener* c = Make("C");
    // A removes itself and the later B (as a listener's handler disabling another component would);
    // C subscribes D, which first hears the next raise.
    Listener* d = Make("D");
    a->then = [&](Listener& self) {
        list.Remove(&self, &Listener::Handle);
        list.Remove(b, &Listener::Handle);
    };
    c->then = [&](Listener&) { list.Add(d, &Listener::Handle); };
    list.Add(a, &Listener::Handle);
    list.Add(b, &Listener::Handle);
    list.Add(c, &Listener::Handle);
    list.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "C"}));
    Calls().clear();
    list.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"C", "D"}));
    // C's hook adds D again during the second raise, and the count stays at 2 because that is a
    // duplicate.
    EXPECT_EQ(list.Count(), 2u);
}

TEST_F(CallbackListTest, ADestroyedListenerIsNeverCalled) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    list.Add(a, &Listener::Handle);
    list.Add(b, &Listener::Handle);
    int freeCalls = 0;
    // The second argument ties the callback to A's object, so it lasts only as long as that object
    // does.
    list.Add([&] { freeCalls++; }, &a->gameObject());
    a->then = [&](Listener&) { world.DestroyImmediate(&b->gameObject()); };
    list.Raise();
    EXPECT_EQ(Calls(), std::vector<std::string>{"A"}) << "B was destroyed by an earlier listener";
    EXPECT_EQ(freeCalls, 1);

    world.DestroyImmediate(&a->gameObject());  // without unsubscribing
    Calls().clear();
    list.Raise();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(freeCalls, 1) << "a callback owned by a destroyed object goes with it";
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(CallbackListTest, ARaiseFromInsideARaiseKeepsTheListIntact) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    bool nested = false;
    a->then = [&](Listener&) {
        if (nested) return;
        // Set before the inner raise, otherwise A would raise the list again without end.
        nested = true;
        list.Raise();
        list.Remove(b, &Listener::Handle);
    };
    list.Add(a, &Listener::Handle);
    list.Add(b, &Listener::Handle);
    list.Raise();
    // The outer A starts an inner raise that calls A and B. B is then removed, so the outer raise
    // skips it.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(CallbackListTest, FreeCallbacksAreRemovedByToken) {
    int n = 0;
    ::CallbackList::Token t = list.Add([&] { n++; });
    list.Raise();
    list.Remove(t);
    list.Raise();
    EXPECT_EQ(n, 1);
    // Zero and an already used token must both be accepted without effect.
    list.Remove(0);
    list.Remove(t);
}
