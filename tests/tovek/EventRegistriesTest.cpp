/*
 * Checks three event registries that differ in how they treat duplicates, emptied entries and a
 * missing manager. The messenger and the generic manager pick listeners by event type, the string
 * manager by name. Receivers in a World write their calls into one shared list, which the tests
 * compare after each raise. The string and generic managers are components reached through static
 * calls, so their tests also cover what happens before one exists or after the active scene
 * changes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "tests/support/TestTypes.h"
#include "tovek/Events/EventMessenger.h"
#include "tovek/Events/GenericEventManager.h"
#include "tovek/Events/StringEventManager.h"

using namespace engine;
using Tovek::Events::EventMessenger;
using Tovek::Events::StringEventManager;

namespace registrytest {

// A plain struct with no event base class. Its value ends up in the recorded text, so Ping{2} is
// seen as "A.Ping2", which shows that the payload arrived.
struct Ping {
    int value = 0;
};
struct Pong {};

// Shared by all receivers and kept between tests, hence the clearing in SetUp and before a new
// comparison.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Receiver : public Component {
public:
    void OnPing(const Ping& p) { Calls().push_back(name() + ".Ping" + std::to_string(p.value)); }
    void OnPingToo(const Ping&) { Calls().push_back(name() + ".PingToo"); }
    void OnNamed() { Calls().push_back(name() + ".Named"); }
    // Records nothing before it throws, so an empty list afterwards means that no later listener
    // ran.
    void Throws(const Ping&) { throw std::runtime_error("listener failed"); }
};
TEST_COMPONENTS(Receiver);

}  // namespace registrytest

using registrytest::Calls;
using registrytest::Ping;
using registrytest::Pong;
using registrytest::Receiver;

namespace {
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    Receiver* Make(const char* name) { return world.CreateObject(name)->AddComponent<Receiver>(); }
    World world;
};
}  // namespace

// EventMessenger keeps one combined callback per type: each add is one more call, each remove one fewer.
TEST_F(RegistryTest, MessengerAddRemoveAndRaise) {
    Receiver* a = Make("A");
    Receiver* b = Make("B");
    EventMessenger* m = EventMessenger::Instance();
    using D = EventMessenger::EventDelegate<Ping>;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> calls;  // what a raise of Ping{1} calls afterwards
        bool entry;
    };
    // The steps build on each other: each row's expected calls assume that the rows before it have
    // run, so a row cannot be moved or dropped alone.
    const std::vector<Step> steps = {
        {"nothing registered", [] {}, {}, false},
        {"add A", [&] { m->AddListener(D(a, &Receiver::OnPing)); }, {"A.Ping1"}, true},
        {"add A again runs it twice",
         [&] { m->AddListener(D(a, &Receiver::OnPing)); },
         {"A.Ping1", "A.Ping1"},
         true},
        {"add B",
         [&] { m->AddListener(D(b, &Receiver::OnPingToo)); },
         {"A.Ping1", "A.Ping1", "B.PingToo"},
         true},
        {"remove one A", [&] { m->RemoveListener(D(a, &Receiver::OnPing)); }, {"A.Ping1", "B.PingToo"}, true},
        {"remove what was never added",
         [&] { m->RemoveListener(D(b, &Receiver::OnPing)); },
         {"A.Ping1", "B.PingToo"},
         true},
        {"remove the rest drops the entry",
         [&] {
             // One A registration is left here, because an earlier step already removed the other;
             // these two removals empty the chain.
             m->RemoveListener(D(a, &Receiver::OnPing));
             m->RemoveListener(D(b, &Receiver::OnPingToo));
         },
         {},
         false},
    };
    for (const Step& s : steps) {
        s.act();
        // Cleared after the action, so that only the calls of the raise below are compared.
        Calls().clear();
        m->Raise(Ping{1});
        EXPECT_EQ(Calls(), s.calls) << s.what;
        EXPECT_EQ(m->HasEntry(typeid(Ping)), s.entry) << s.what;
    }
    // Ping has a listener again, so the silence after raising Pong comes from the type and not
    // from an empty messenger.
    m->AddListener(D(a, &Receiver::OnPing));
    Calls().clear();
    m->Raise(Pong{});
    EXPECT_TRUE(Calls().empty()) << "another type reaches nobody";
    // The typed null selects the overload that takes a pointer, which throws instead of calling A
    // with no event.
    EXPECT_THROW(m->Raise(static_cast<const Ping*>(nullptr)), std::invalid_argument);
}

TEST_F(RegistryTest, StringEventManagerNeedsAnInstanceAndKeepsEmptiedNames) {
    std::vector<std::string> errors;
    // Only errors are collected: one from the trigger and one from the subscription below, made
    // while no manager exists.
    int id = Log::AddListener([&](LogLevel level, const std::string& message) {
        if (level == LogLevel::Error) errors.push_back(message);
    });
    StringEventManager::TriggerEvent("x");
    StringEventManager::StartListening("x", StringEventManager::Callback(Make("A"), &Receiver::OnNamed));
    EXPECT_EQ(errors.size(), 2u) << "every access without an instance logs";
    EXPECT_TRUE(Calls().empty());

    StringEventManager* manager = world.CreateObject("Events")->AddComponent<StringEventManager>();
    Receiver* b = Make("B");
    StringEventManager::Callback named(b, &Receiver::OnNamed);
    StringEventManager::StartListening("go", named);
    StringEventManager::TriggerEvent("go");
    // A name nobody listens to is no error; the count is still 2 at the end.
    StringEventManager::TriggerEvent("other");
    EXPECT_EQ(Calls(), std::vector<std::string>{"B.Named"});
    StringEventManager::StopListening("go", named);
    EXPECT_TRUE(manager->HasEntry("go")) << "the name stays, without listeners";
    Calls().clear();
    StringEventManager::TriggerEvent("go");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(errors.size(), 2u);
    // The callback holds a reference to the local list, so it must be gone before this function
    // returns.
    Log::RemoveListener(id);
}

TEST_F(RegistryTest, GenericEventManagerIsBoundToItsScene) {
    using Callback = GenericEventManager::EventCallback<Ping>;
    // The scene is made active before the manager is added, since the static calls work with the
    // active scene's manager.
    world.scenes().SetActiveScene(world.scenes().CreateScene("First"));
    world.CreateObject("Events")->AddComponent<GenericEventManager>();
    Receiver* a = Make("A");
    Receiver* b = Make("B");
    GenericEventManager::AddEventListener(Callback(a, &Receiver::OnPing));
    // The second add of the same listener is ignored, where the messenger would call it twice.
    GenericEventManager::AddEventListener(Callback(a, &Receiver::OnPing));
    GenericEventManager::AddEventListener(Callback(b, &Receiver::OnPingToo));
    ASSERT_NE(GenericEventManager::GetListenersOfEvent<Ping>(), nullptr);
    EXPECT_EQ(GenericEventManager::GetListenersOfEvent<Ping>()->size(), 2u) << "one copy of a listener";
    EXPECT_EQ(GenericEventManager::GetListenersOfEvent<Pong>(), nullptr);
    GenericEventManager::TriggerEvent(Ping{2});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Ping2", "B.PingToo"}));

    GenericEventManager::RemoveEventListener(Callback(a, &Receiver::OnPing));
    ASSERT_NE(GenericEventManager::GetListenersOfEvent<Ping>(), nullptr) << "the list stays";
    EXPECT_EQ(GenericEventManager::GetListenersOfEvent<Ping>()->size(), 1u);
    // Removing a listener keeps the list, even with fewer in it; removing the event drops the list
    // itself, with B still in it.
    GenericEventManager::RemoveEvent<Ping>();
    EXPECT_EQ(GenericEventManager::GetListenersOfEvent<Ping>(), nullptr);

    // A failing listener ends the call and its error reaches the caller.
    GenericEventManager::AddEventListener(Callback(a, &Receiver::Throws));
    GenericEventManager::AddEventListener(Callback(b, &Receiver::OnPingToo));
    Calls().clear();
    // A's listener was added first and throws, so B's is never reached.
    EXPECT_THROW(GenericEventManager::TriggerEvent(Ping{3}), std::runtime_error);
    EXPECT_TRUE(Calls().empty());

    // Second has no manager yet, and the calls throw rather than fall back on the one made under
    // First.
    world.scenes().SetActiveScene(world.scenes().CreateScene("Second"));
    EXPECT_THROW(GenericEventManager::AddEventListener(Callback(a, &Receiver::OnPing)), std::logic_error);
    EXPECT_THROW(GenericEventManager::TriggerEvent(Ping{4}), std::logic_error);
    world.CreateObject("Events")->AddComponent<GenericEventManager>();
    // First's manager still had two Ping listeners, and none of them carries over.
    EXPECT_EQ(GenericEventManager::GetListenersOfEvent<Ping>(), nullptr) << "a new scene starts empty";
}
