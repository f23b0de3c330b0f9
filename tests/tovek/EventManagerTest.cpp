/*
 * Pins down how the event manager registers, calls and drops listeners. Components in a World
 * subscribe their methods, an event is raised, and each handler writes its object's name and its
 * own into one shared list. Comparing that list with the expected one checks who was called, how
 * often and in which order. Several tests change the registry or destroy a receiver from inside a
 * handler, where the rules for a raise in progress matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tovek/Events/EventCurrencyBalanceUpdated.h"
#include "tovek/Events/EventCurrencyCollected.h"
#include "tovek/Events/EventCurrencyConsumed.h"
#include "tovek/Events/EventDoubleTap.h"
#include "tovek/Events/EventGameOver.h"
#include "tovek/Events/EventGameReset.h"
#include "tovek/Events/EventGameRestart.h"
#include "tovek/Events/EventLoadTutorial.h"
#include "tovek/Events/EventLoadTutorialCheckpoint.h"
#include "tovek/Events/EventManager.h"
#include "tovek/Events/EventNewGame.h"
#include "tovek/Events/EventPauseGame.h"
#include "tovek/Events/EventPlanternBurst.h"
#include "tovek/Events/EventPlayerEatsTutorialFish.h"
#include "tovek/Events/EventResumeGame.h"
#include "tovek/Events/EventScoreUpdated.h"
#include "tovek/Events/EventSwipeEnd.h"
#include "tovek/Events/EventTutorialFinished.h"
#include "tovek/Events/EventTutorialLetterCleared.h"
#include "tests/support/TestTypes.h"

using namespace engine;
using Tovek::Events::EventDelegate;
using Tovek::Events::EventGameReset;
using Tovek::Events::EventManager;
using Tovek::Events::GameEvent;

// The registry's whole vocabulary travels through it: every event class derives from GameEvent.
template <typename... E>
constexpr bool kAllAreEvents = (std::is_base_of_v<GameEvent, E> && ...);
// Checked while compiling, so an event class that loses its base breaks the build rather than a
// test.
static_assert(kAllAreEvents<Tovek::Events::EventCurrencyBalanceUpdated, Tovek::Events::EventCurrencyCollected,
                            Tovek::Events::EventCurrencyConsumed, Tovek::Events::EventDoubleTap,
                            Tovek::Events::EventGameOver, Tovek::Events::EventGameRestart,
                            Tovek::Events::EventLoadTutorial, Tovek::Events::EventLoadTutorialCheckpoint,
                            Tovek::Events::EventNewGame, Tovek::Events::EventPauseGame,
                            Tovek::Events::EventPlanternBurst, Tovek::Events::EventPlayerEatsTutorialFish,
                            Tovek::Events::EventResumeGame, Tovek::Events::EventScoreUpdated,
                            Tovek::Events::EventSwipeEnd, Tovek::Events::EventTutorialFinished,
                            Tovek::Events::EventTutorialLetterCleared>);

namespace eventtest {

// The list outlives each test, so the fixture empties it before the next one starts.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A receiver whose handlers differ in method and in parameter type, so that tests can tell apart a
// second method of one object and a handler of the base event.
class Listener : public Component {
public:
    // Optional action run inside OnReset, with which a test changes the registry or the world in
    // the middle of a raise.
    std::function<void(Listener&)> onReset;
    void OnReset(const EventGameReset&) {
        // Recorded before the action runs, so the call is listed whatever the action then does to
        // this listener.
        Calls().push_back(name() + ".OnReset");
        if (onReset) onReset(*this);
    }
    void OnReset2(const EventGameReset&) { Calls().push_back(name() + ".OnReset2"); }
    void OnAny(const GameEvent&) { Calls().push_back(name() + ".OnAny"); }
};
TEST_COMPONENTS(Listener);

}  // namespace eventtest

using eventtest::Calls;
using eventtest::Listener;

namespace {
// The World is a member, so each test has its own, and the listeners made in it are destroyed with
// it.
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    Listener* Make(const char* name) { return world.CreateObject(name)->AddComponent<Listener>(); }
    static size_t ResetListeners() { return EventManager::Instance()->ListenerCount(typeid(EventGameReset)); }
    World world;
};
}  // namespace

TEST_F(EventManagerTest, AddingTwiceRegistersOnceAndAFreshDelegateRemovesIt) {
    Listener* a = Make("A");
    EventManager::AddListener(a, &Listener::OnReset);
    // The same object and method in the other form of the call; it must count as the listener
    // already there.
    EventManager::AddListener(EventDelegate<EventGameReset>(a, &Listener::OnReset));
    EventManager::AddListener(a,
                              &Listener::OnReset2);  // another method of the same object is another handler
    EventManager::Raise(EventGameReset());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnReset", "A.OnReset2"}));

    // This delegate is a new object, so removal has to match on receiver and method, not on the
    // identity of the delegate that was added.
    EventManager::RemoveListener(EventDelegate<EventGameReset>(a, &Listener::OnReset));
    EventManager::RemoveListener(a, &Listener::OnReset);  // twice: nothing happens
    EventManager::RemoveListener(a, &Listener::OnReset2);
    EXPECT_FALSE(EventManager::Instance()->HasEntry(typeid(EventGameReset)))
        << "an empty chain drops its entry";
    Calls().clear();
    EventManager::Raise(EventGameReset());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventManagerTest, DispatchIsOnTheExactTypeOnly) {
    Listener* a = Make("A");
    EventManager::AddListener(a, &Listener::OnAny);
    EventManager::Raise(EventGameReset());
    EXPECT_TRUE(Calls().empty()) << "a base-type handler is not called for a derived event";
    // Raising the base type itself shows that the handler was registered all along and only the
    // type did not match.
    EventManager::Raise(GameEvent());
    EXPECT_EQ(Calls(), std::vector<std::string>{"A.OnAny"});
}

TEST_F(EventManagerTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    Listener* c = Make("C");
    // A removes B and adds C while the raise is under way. The first raise still calls A and B, as
    // registered when it began; the second calls A and C.
    a->onReset = [&](Listener&) {
        EventManager::RemoveListener(b, &Listener::OnReset);
        EventManager::AddListener(c, &Listener::OnReset);
    };
    EventManager::AddListener(a, &Listener::OnReset);
    EventManager::AddListener(b, &Listener::OnReset);

    EventManager::Raise(EventGameReset());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnReset", "B.OnReset"}));
    Calls().clear();
    // A's action runs again here, but B is already gone and C already registered, so it changes
    // nothing and C is called once.
    EventManager::Raise(EventGameReset());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnReset", "C.OnReset"}));
}

TEST_F(EventManagerTest, AHandlerRemovingItselfIsSafe) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    a->onReset = [](Listener& self) { EventManager::RemoveListener(&self, &Listener::OnReset); };
    EventManager::AddListener(a, &Listener::OnReset);
    EventManager::AddListener(b, &Listener::OnReset);
    EventManager::Raise(EventGameReset());
    // The first raise calls A then B, the second only B. B must not be skipped when A leaves the
    // list ahead of it.
    EventManager::Raise(EventGameReset());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnReset", "B.OnReset", "B.OnReset"}));
}

TEST_F(EventManagerTest, ADestroyedReceiverIsNeverCalledAndItsEntryGoes) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    EventManager::AddListener(a, &Listener::OnReset);
    EventManager::AddListener(b, &Listener::OnReset);
    world.DestroyImmediate(&a->gameObject());  // gone without unsubscribing
    EventManager::Raise(EventGameReset());
    EXPECT_EQ(Calls(), std::vector<std::string>{"B.OnReset"});
    // Counted after the raise: of the two listeners added only B's is left, though A never
    // unsubscribed.
    EXPECT_EQ(ResetListeners(), 1u);
}

TEST_F(EventManagerTest, AReceiverDestroyedByAnEarlierHandlerIsSkipped) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    // Unlike a listener that is merely removed during a raise, which is still called that time, a
    // destroyed one must be skipped at once, since its object no longer exists.
    a->onReset = [&](Listener&) { world.DestroyImmediate(&b->gameObject()); };
    EventManager::AddListener(a, &Listener::OnReset);
    EventManager::AddListener(b, &Listener::OnReset);
    EventManager::Raise(EventGameReset());
    EXPECT_EQ(Calls(), std::vector<std::string>{"A.OnReset"});
}

TEST_F(EventManagerTest, NullReceiverIsRefused) {
    // The cast gives the null pointer a receiver type to go with the method.
    EventManager::AddListener(static_cast<Listener*>(nullptr), &Listener::OnReset);
    EXPECT_EQ(ResetListeners(), 0u);
    // With nothing registered the raise must simply return.
    EventManager::Raise(EventGameReset());
}
