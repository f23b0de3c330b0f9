/*
 * Drives object pools through a world stepped at 60 frames a second, checking how instances are
 * made, reused, timed, parented and forgotten. SetUp writes two templates: Spark, whose component
 * counts the calls and messages it gets, and Plain, which has no components. Tests spawn, despawn
 * and step the world so that timed requests can fall due, then read the counters. Objects are held
 * through Ref, which tests false once its object is destroyed, so a waiting instance can be told
 * from a dead one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/pool/Pools.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestTypes.h"

using namespace engine;

namespace pooltest {

// Notes what the pool does to it, and where it stood when enabled.
class Pooled : public Component {
public:
    // These add up over the object's whole life and are not reset on reuse: awakes at 1 with
    // enables at 2 means one object spawned twice.
    int awakes = 0, enables = 0, disables = 0, destroys = 0, spawned = 0, despawned = 0;
    // Copied inside OnEnable, since a value read after Spawn returns could not show whether
    // placing came before enabling.
    Vector3 positionAtEnable;
    Vector3 scaleAtEnable;
    void Awake() override { awakes++; }
    void OnEnable() override {
        enables++;
        positionAtEnable = transform().Position();
        scaleAtEnable = transform().LocalScale();
    }
    void OnDisable() override { disables++; }
    void OnDestroy() override { destroys++; }
    void OnSpawned() { spawned++; }
    void OnDespawned() { despawned++; }
    // OnSpawned and OnDespawned override nothing, so they are registered by name for the pool's
    // messages to reach them.
    static void Reflect(TypeBuilder<Pooled>& t) {
        t.Message("OnSpawned", &Pooled::OnSpawned);
        t.Message("OnDespawned", &Pooled::OnDespawned);
    }
};
TEST_COMPONENTS(Pooled);

}  // namespace pooltest

using pooltest::Pooled;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class PoolsTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        UseOwnContent();
        // A scale other than 1 lets a test tell the template's own scale from a default.
        WriteContent("templates/Spark.json",
                     R"({"objects":[{"name":"Spark","scale":[2,2,1],"components":[{"type":"Pooled"}]}]})");
        WriteContent("templates/Plain.json", R"({"objects":[{"name":"Plain"}]})");
    }
    // Rounds to whole frames, so 0.5 s is 30 steps; without the added half, a quotient just under
    // 30 would lose one.
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world.Step(kFrame);
    }
    static Pooled* P(const Ref<SceneObject>& o) { return o->GetComponent<Pooled>(); }

    World world;
    // Must stay below world: members are initialised in order, and the pool is looked up in it.
    SpawnPool& effects = Pools::Get(world)["Effects"];
};
}  // namespace

TEST_F(PoolsTest, TheFiveNamedPoolsExistAndOthersAreMadeOnDemand) {
    Pools& pools = Pools::Get(world);
    for (const char* name : {"Effects", "FixedElements", "LooseElements", "Wildlife", "System"})
        EXPECT_NE(pools.Find(name), nullptr) << name;
    // Asked before Pool() makes it: Find leaves an absent pool absent.
    EXPECT_EQ(pools.Find("Bubbles"), nullptr);
    SpawnPool& made = pools.Pool("Bubbles");
    EXPECT_EQ(&pools["Bubbles"], &made);
    EXPECT_EQ(made.name(), "Bubbles");
}

TEST_F(PoolsTest, AnInstanceIsCreatedOnceAndPlacedBeforeItIsEnabled) {
    Ref<SceneObject> a =
        effects.Spawn("Spark", {1, 2, 3}, Quaternion::Euler(0, 0, 90), nullptr, Vector3{5, 5, 1});
    ASSERT_TRUE(a);
    EXPECT_EQ(P(a)->positionAtEnable, (Vector3{1, 2, 3}));
    EXPECT_EQ(P(a)->scaleAtEnable, (Vector3{5, 5, 1}));
    EXPECT_NEAR(a->transform.EulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(P(a)->spawned, 1);

    // The object is switched off, not destroyed, so the Ref stays valid for the checks below.
    effects.Despawn(a.Get());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(P(a)->despawned, 1);
    EXPECT_EQ(P(a)->disables, 1);

    Ref<SceneObject> b = effects.Spawn("Spark", {4, 0, 0});
    EXPECT_EQ(b.Get(), a.Get()) << "the waiting instance is reused";
    EXPECT_EQ(P(b)->awakes, 1);
    EXPECT_EQ(P(b)->enables, 2);
    EXPECT_EQ(P(b)->destroys, 0);
    EXPECT_EQ(P(b)->positionAtEnable, (Vector3{4, 0, 0}));
    EXPECT_EQ(P(b)->scaleAtEnable, (Vector3{2, 2, 1}))
        << "no scale given: the template's own, not the last one";

    // b is still out and nothing waits, so a second instance has to be made.
    Ref<SceneObject> c = effects.Spawn("Spark");
    EXPECT_NE(c.Get(), b.Get()) << "a spawned instance is never handed out twice";
    EXPECT_EQ(effects.InstanceCount(), 2u);
}

TEST_F(PoolsTest, UnknownTemplateGivesNothingAndAnError) {
    LogCapture log;
    EXPECT_FALSE(effects.Spawn("Nothing"));
    EXPECT_FALSE(effects.Spawn("../escape"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Nothing"));
    EXPECT_EQ(effects.SpawnedCount(), 0u);
}

TEST_F(PoolsTest, DelayedDespawnActsOnItsOwnSpawnOnly) {
    Ref<SceneObject> a = effects.Spawn("Spark");
    // Due at 1.0 s. The object is despawned by hand at 0.5 s and spawned again, and the clock then
    // runs to 1.5 s. The object is the same both times, so the request must be tied to the spawn
    // and not to the object.
    effects.Despawn(a.Get(), 1.0f);
    Seconds(0.5f);
    EXPECT_TRUE(effects.IsSpawned(a.Get()));
    effects.Despawn(a.Get());
    Ref<SceneObject> again = effects.Spawn("Spark");
    ASSERT_EQ(again.Get(), a.Get());
    Seconds(1.0f);
    EXPECT_TRUE(effects.IsSpawned(again.Get())) << "the stale request must not despawn the new spawn";
    EXPECT_EQ(P(again)->despawned, 1);

    effects.Despawn(again.Get(), 0.5f);
    Seconds(0.6f);
    EXPECT_FALSE(effects.IsSpawned(again.Get()));
    EXPECT_EQ(P(again)->despawned, 2);
}

TEST_F(PoolsTest, DelayedDespawnRunsOnScaledTime) {
    Ref<SceneObject> a = effects.Spawn("Spark");
    effects.Despawn(a.Get(), 0.5f);
    // 120 frames pass at scale 0 without using up the delay; at scale 1 it then ends within 36.
    world.time.timeScale = 0.0f;
    Seconds(2.0f);
    EXPECT_TRUE(effects.IsSpawned(a.Get()));
    world.time.timeScale = 1.0f;
    Seconds(0.6f);
    EXPECT_FALSE(effects.IsSpawned(a.Get()));
}

TEST_F(PoolsTest, ForeignOrRepeatedDespawnsAreHarmless) {
    Ref<SceneObject> a = effects.Spawn("Spark");
    SpawnPool& other = Pools::Get(world)["Wildlife"];
    SceneObject* stranger = world.CreateObject("Stranger");

    LogCapture log;
    other.Despawn(a.Get());  // another pool's object
    effects.Despawn(stranger);
    effects.Despawn(nullptr);
    // The delayed form must ignore another pool's object too, hence the wait past its 0.1 s.
    other.Despawn(a.Get(), 0.1f);
    Seconds(0.2f);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(effects.IsSpawned(a.Get()));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    effects.Despawn(a.Get());
    effects.Despawn(a.Get());
    effects.Despawn(a.Get(), 0.1f);
    Seconds(0.2f);
    EXPECT_EQ(P(a)->despawned, 1);
    EXPECT_EQ(P(a)->disables, 1);
    EXPECT_EQ(effects.Spawn("Spark").Get(), a.Get()) << "listed once among the waiting instances";
    // Had the repeated despawn listed the object twice, this spawn would hand it out again while
    // in use.
    EXPECT_NE(effects.Spawn("Spark").Get(), a.Get());
}

TEST_F(PoolsTest, DespawnAllEmptiesOnlyItsPool) {
    SpawnPool& wildlife = Pools::Get(world)["Wildlife"];
    Ref<SceneObject> w1 = wildlife.Spawn("Spark", {1, 0, 0});
    Ref<SceneObject> w2 = wildlife.Spawn("Plain", {2, 0, 0});
    Ref<SceneObject> w3 = wildlife.Spawn("Spark", {3, 0, 0});
    Ref<SceneObject> e = effects.Spawn("Spark");
    // Spawn order holds across templates: Plain stands between the two Sparks.
    EXPECT_EQ(wildlife.Spawned(), (std::vector<SceneObject*>{w1.Get(), w2.Get(), w3.Get()}));

    wildlife.DespawnAll();
    EXPECT_TRUE(wildlife.Spawned().empty());
    for (auto* o : {w1.Get(), w2.Get(), w3.Get()}) EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(effects.IsSpawned(e.Get()));
    EXPECT_EQ(wildlife.InstanceCount(), 3u) << "despawned, not destroyed";
}

TEST_F(PoolsTest, ParentIsUsedWhileSpawnedAndTheDeadAreForgotten) {
    SceneObject* chunk = world.CreateObject("Chunk");
    chunk->transform.SetPosition({10, 0, 0});
    // The position is in world space even with a parent: 12 less the chunk's 10 leaves a local x
    // of 2.
    Ref<SceneObject> a = effects.Spawn("Spark", {12, 0, 0}, Quaternion::identity(), &chunk->transform);
    EXPECT_EQ(a->transform.Parent(), &chunk->transform);
    EXPECT_EQ(a->transform.LocalPosition(), (Vector3{2, 0, 0}));
    effects.Despawn(a.Get());
    EXPECT_NE(a->transform.Parent(), &chunk->transform)
        << "back under the pool, safe from the chunk's unload";

    Ref<SceneObject> b = effects.Spawn("Spark", {}, Quaternion::identity(), &chunk->transform);
    world.Destroy(chunk);
    // The instance dies with its parent, and after this step the pool must have dropped it from
    // both list and count.
    world.Step(kFrame);
    EXPECT_FALSE(b);
    EXPECT_TRUE(effects.Spawned().empty());
    EXPECT_EQ(effects.SpawnedCount(), 0u);
    effects.Despawn(b.Get());
    Ref<SceneObject> fresh = effects.Spawn("Spark");
    EXPECT_TRUE(fresh);
}

TEST_F(PoolsTest, PooledObjectsSurviveASceneChange) {
    // One instance will wait and one stays out, so both states go through the scene change.
    Ref<SceneObject> a = effects.Spawn("Spark");
    Ref<SceneObject> live = effects.Spawn("Spark");
    effects.Despawn(a.Get());
    world.CreateObject("InScene");
    WriteContent("scenes/Next.json", R"({"objects":[{"name":"n"}]})");
    world.scenes().LoadScene("Next");
    world.Step(kFrame);
    world.Step(kFrame);
    ASSERT_EQ(world.Find("InScene"), nullptr) << "the old scene is gone";
    ASSERT_TRUE(a);
    EXPECT_TRUE(live);
    EXPECT_EQ(effects.Spawn("Spark").Get(), a.Get());
}

TEST_F(PoolsTest, ASpawnMessageWithoutReceiverIsNoError) {
    LogCapture log;
    // Plain has no component to receive the spawn or despawn message.
    Ref<SceneObject> p = effects.Spawn("Plain");
    effects.Despawn(p.Get());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
