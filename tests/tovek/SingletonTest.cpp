/*
 * Tests how Instance() finds its object: first the cached one, then a search of the scene, and
 * only then a new object in the persistent scene. The log shows which path was taken, since a
 * cached answer adds no line. Quitting closes the last path but not the first. Service covers the
 * plain cases, and EagerService the case where the lookup is entered again during creation.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tovek/Singleton.h"
#include "tests/support/TestTypes.h"

using namespace engine;

namespace singletontest {

class Service : public Tovek::Singleton<Service> {};

// Asks for its own instance while it wakes, as services that subscribe in Awake do.
class EagerService : public Tovek::Singleton<EagerService> {
public:
    int awakes = 0;
    EagerService* seenInAwake = nullptr;
    void Awake() override {
        awakes++;
        // On creation this runs while the outer Instance() call is still at work, so the half-made
        // object must already be findable. Otherwise the inner call would create another, whose
        // Awake would ask again.
        seenInAwake = Instance();
    }
};
TEST_COMPONENTS(Service, EagerService);

}  // namespace singletontest

using singletontest::EagerService;
using singletontest::Service;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class SingletonTest : public ::testing::Test {
protected:
    World world;
};
}  // namespace

TEST_F(SingletonTest, FindsTheSceneObjectWithoutKeepingItAcrossLoads) {
    SceneObject* o = world.CreateObject("Placed");
    Service* placed = o->AddComponent<Service>();
    LogCapture log;
    EXPECT_EQ(Service::Instance(), placed);
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Placed"));
    // A singleton found in the scene stays in that scene and is unloaded with it, unlike one that
    // Instance() creates itself.
    EXPECT_EQ(o->sceneHandle(), world.scenes().activeSceneHandle());
    EXPECT_EQ(Service::Instance(), placed) << "cached";
    EXPECT_EQ(log.Lines().size(), 1u) << "the cache answers without searching again";
}

TEST_F(SingletonTest, TwoInSceneLogsAnErrorPerLookupAndServesTheFirst) {
    Service* first = world.CreateObject("A")->AddComponent<Service>();
    world.CreateObject("B")->AddComponent<Service>();
    // Opened after both objects exist, so the count covers just the one lookup below.
    LogCapture log;
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
        "Reopenning the scene might fix it."));
}

TEST_F(SingletonTest, CreatesOneNamedAfterTheTypeKeptAcrossLoads) {
    EagerService* s = EagerService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "singletontest.EagerService");
    EXPECT_EQ(s->gameObject().sceneHandle(), world.scenes().persistentSceneHandle());
    EXPECT_EQ(s->awakes, 1);
    EXPECT_EQ(s->seenInAwake, s) << "an Awake asking for Instance gets itself, not a second object";
    std::vector<EagerService*> all;
    // Counts the objects in the world as well, because a duplicate could exist without being the
    // one returned.
    world.FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(SingletonTest, DestroyedDuringPlayIsReplacedNotRefusedForever) {
    Service* s = Service::Instance();
    world.Destroy(&s->gameObject());
    // The removal requested by Destroy takes effect during the step, so the cache is checked only
    // afterwards.
    world.Step(kFrame);
    EXPECT_FALSE(Service::HasInstance()) << "the cache does not outlive its object";
    EXPECT_FALSE(Service::ApplicationIsQuitting());
    Service* again = Service::Instance();
    // Not compared with s: a new object may reuse the freed address, so a difference or a match
    // would prove nothing.
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Service::HasInstance());
}

TEST_F(SingletonTest, WhileQuittingNeverCreatesButKeepsTheLiveOne) {
    Service* s = Service::Instance();
    world.ApplicationQuit();
    EXPECT_TRUE(Service::ApplicationIsQuitting());
    // Quitting forbids only creation, so code that shuts down late can still reach a live service.
    EXPECT_EQ(Service::Instance(), s);

    // Removes the live instance at once, so that the next lookup has neither a cached object nor
    // one in the scene and must refuse.
    world.DestroyImmediate(&s->gameObject());
    LogCapture log;
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton] Instance 'singletontest.Service' already destroyed on application quit. "
                     "Won't create again - returning null."));
    std::vector<Service*> all;
    world.FindObjectsOfType(all, true);
    EXPECT_TRUE(all.empty());
}
