// The chunk spawner against the real pools and templates: the paced order of placement, the star limit,
// the doors, the clean-up with its sweep, and the handles that never take back another spawn's object.
#include <gtest/gtest.h>

#include "ChunkFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/Pools.h"
#include "game/InGame/Collectibles/CollectibleStar.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLazySpawner.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Connector.h"
#include "game/Services/Data/Wallet.h"
#include "tests/support/TestTypes.h"

using namespace engine;
using namespace Deeplume::WorldGeneration;
using Deeplume::Currency::CollectibleStar;

namespace {

// Remembers the scale its object had when it was enabled.
class ScaleProbe : public Component {
public:
    // The probe has no fields to read from its template, so nothing is registered here.
    static void Reflect(TypeBuilder<ScaleProbe>&) {}
    // The copy is taken at the moment of enabling. A scale applied later would not show in it,
    // which is how a test can tell the order of the two steps.
    void OnEnable() override { scaleWhenEnabled = transform().LocalScale(); }
    Vector3 scaleWhenEnabled;
};

}  // namespace

TEST_COMPONENTS(ScaleProbe);

namespace {

// Gives each test its own content, a world and a hub, but leaves the spawner to the test. The
// content is in place before the world is made, and the templates of the game are joined by one
// that carries the probe.
class SpawnerTest : public ChunkTest {
protected:
    void SetUp() override {
        UseOwnContent({"database", "services", "physics"});
        LinkContentFiles("templates");
        WriteContent("templates/ScaleProbe.json",
                     R"({"objects":[{"name":"ScaleProbe","components":[{"type":"ScaleProbe"}]}]})");
        // A fixed seed makes the random draws the same in each run.
        Random::InitState(11);
        // This flag is static, so a value left by an earlier test would carry over without the
        // reset.
        Connector::sceneActivating = false;
        world = std::make_unique<World>();
        MakeHub(false, false);
    }

    SpawnPool& Pool(const char* name) { return Pools::Get(*world).Pool(name); }
    // The position is relative to the chunk. The spawner adds its own position when it places the
    // object.
    static SpawnReference Ref(const char* name, float x, float y = 5) {
        return SpawnReference(name, Vector3(x, y, 0), Quaternion::identity());
    }
    static SpawnpointStar StarAt(float x, float y) {
        SpawnpointStar s;
        s.position = {x, y, 0};
        return s;
    }
};

// With 12 elements the calls place 5, 5 and 2, and the step moves on in the call that empties the
// queue. With 10 the second call empties it, so no extra call is spent. With 0 the first call
// places nothing but still moves on.
TEST_F(SpawnerTest, FixedElementsGoFiveACallThenTheBoulders) {
    struct {
        int fixed;
        std::vector<size_t> placedAfterCall;
        std::vector<int> stepAfterCall;
    } cases[] = {{12, {5, 10, 12}, {0, 0, 1}}, {10, {5, 10}, {0, 1}}, {0, {0}, {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fixed) + " fixed elements");
        ChunkSpawnReferencesQueues q;
        for (int i = 0; i < c.fixed; ++i) q.FixedElements.push_back(Ref("Coral", float(i)));
        q.Boulders.push_back(Ref("Boulder_03", 0, 2));
        ChunkLazySpawner spawner({100, 0, 0}, q, 5);
        for (size_t call = 0; call < c.placedAfterCall.size(); ++call) {
            EXPECT_TRUE(spawner.SpawnNext());
            EXPECT_EQ(spawner.spawnedFixedElements.size(), c.placedAfterCall[call]) << "call " << call + 1;
            EXPECT_EQ(spawner.spawnStep, c.stepAfterCall[call]) << "call " << call + 1;
        }
        EXPECT_EQ(Pool("LooseElements").SpawnedCount(), 0u) << "no boulder before the fixed elements are out";
        // This is the call of step 1. It places the boulder and moves on to the living step, which
        // finds its queues empty in the next call and reports the end.
        spawner.SpawnNext();
        EXPECT_EQ(Pool("LooseElements").SpawnedCount(), 1u);
        EXPECT_FALSE(spawner.SpawnNext()) << "nothing living queued: done";
        EXPECT_FALSE(spawner.HasNotFinishedSpawning());
        if (c.fixed > 0) {
            Vector3 first = spawner.spawnedFixedElements[0].Get()->transform.Position();
            EXPECT_FLOAT_EQ(first.x, 100) << "placed relative to the chunk";
        }
        spawner.DespawnAll({-1000, -1000, 2000, 2000}, true);
        EXPECT_EQ(Pool("FixedElements").SpawnedCount(), 0u);
    }
}

// Prey and creatures share the Wildlife pool, so its count mixes them. The queues hold 3 prey, 3
// stars and 1 creature: the first living call gives 2 in the pool and 1 star, and the third gives
// 3 + 1 = 4 in the pool and 3 stars.
TEST_F(SpawnerTest, EachCallOfTheLivingStepPlacesOneOfEachKind) {
    ChunkSpawnReferencesQueues q;
    for (int i = 0; i < 3; ++i) {
        q.PreySpawnpoints.push_back({float(i), 1, 0});
        q.StarSpawnpoints.push_back(StarAt(float(i), 2));
    }
    q.MotileWildlife.push_back(Ref("Heru0", 0, 3));
    ChunkLazySpawner spawner({}, q, 5);
    spawner.SpawnNext();  // fixed elements: none
    spawner.SpawnNext();  // boulders: none
    // An empty step still costs one call, so two calls are needed to get here.
    ASSERT_EQ(spawner.spawnStep, 2);
    EXPECT_TRUE(spawner.SpawnNext());
    EXPECT_EQ(Pool("Wildlife").SpawnedCount(), 2u) << "one prey and the creature";
    EXPECT_EQ(spawner.spawnedStars.size(), 1u);
    spawner.SpawnNext();
    EXPECT_EQ(spawner.spawnedStars.size(), 2u);
    spawner.SpawnNext();
    EXPECT_EQ(spawner.spawnStep, 3);
    EXPECT_EQ(spawner.spawnedStars.size(), 3u);
    EXPECT_EQ(Pool("Wildlife").SpawnedCount(), 4u);
}

// The limit is compared with the balance in the wallet, and stars lying in the world do not count.
// At 979 all 3 are therefore placed, although collecting them would lead past 980.
TEST_F(SpawnerTest, NoStarIsPlacedFrom980StarsOn) {
    for (auto [balance, expected] : {std::pair{979, 3u}, {980, 0u}, {999, 0u}}) {
        SCOPED_TRACE(balance);
        // The wallet is static and keeps its stars between cases, so it is emptied first to make
        // the balance exact.
        Wallet::ConsumeStars(Wallet::Stars());
        Wallet::AddStars(balance);
        ChunkSpawnReferencesQueues q;
        for (int i = 0; i < 3; ++i) q.StarSpawnpoints.push_back(StarAt(float(i), 2));
        ChunkLazySpawner spawner({}, q, 5);
        // The count caps the loop: a spawner that never finishes gives a failed check instead of a
        // hanging test.
        int calls = 0;
        while (spawner.SpawnNext() && calls < 20) ++calls;
        EXPECT_EQ(spawner.spawnStep, 3) << "the spawner finishes either way";
        EXPECT_EQ(spawner.spawnedStars.size(), expected);
        spawner.DespawnAll({-50, -50, 100, 100}, true);
    }
}

// The star itself stands at 10 + 3 = 13. The mesh values go to its first child, so they move and
// scale the picture without moving the star.
TEST_F(SpawnerTest, StarsGetTheirMeshValuesAndKnowTheirSpawner) {
    ChunkSpawnReferencesQueues q;
    SpawnpointStar s = StarAt(3, 4);
    s.meshLocalPosition = {0.2f, 0.1f, 0};
    s.meshLocalScale = {1.5f, 1.5f, 1.5f};
    q.StarSpawnpoints.push_back(s);
    // Held by pointer so that the test can destroy the spawner while the star is still there.
    auto spawner = std::make_unique<ChunkLazySpawner>(Vector3(10, 0, 0), q, 5);
    spawner->SpawnAll();
    ASSERT_EQ(spawner->spawnedStars.size(), 1u);
    SceneObject* star = spawner->spawnedStars[0].Get();
    EXPECT_FLOAT_EQ(star->transform.Position().x, 13);
    Transform* mesh = star->transform.GetChild(0);
    EXPECT_FLOAT_EQ(mesh->LocalPosition().x, 0.2f);
    EXPECT_FLOAT_EQ(mesh->LocalScale().x, 1.5f);
    auto* collectible = star->GetComponent<CollectibleStar>();
    ASSERT_NE(collectible, nullptr);
    EXPECT_EQ(collectible->lazySpawner, spawner.get());
    spawner.reset();
    EXPECT_EQ(collectible->lazySpawner, nullptr) << "a spawner that goes first leaves no dangling link";
}

// A star is worth 2 and the wallet holds at most 999. From 998 only 1 fits, so the run counts 1,
// yet the star is used up. At 999 nothing fits, and the star stays in the world and in its
// spawner's list.
TEST_F(SpawnerTest, ACollectedStarPaysIntoTheWalletAndLeavesItsSpawner) {
    MakePlayer({0, 0});
    Collider2D* touch = player->GetComponent<Collider2D>();
    struct {
        int balance;
        int after;
        int counted;
        bool collected;
    } cases[] = {{0, 2, 2, true}, {997, 999, 2, true}, {998, 999, 1, true}, {999, 999, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        Wallet::ConsumeStars(Wallet::Stars());
        Wallet::AddStars(c.balance);
        hub->starsCollected = 0;
        ChunkSpawnReferencesQueues q;
        q.StarSpawnpoints.push_back(StarAt(1, 1));
        ChunkLazySpawner spawner({}, q, 5);
        // With the usual limit the cases from 997 up would get no star to touch.
        spawner.starSpawnLimit = 1000;  // let the spawner place it at any balance
        spawner.SpawnAll();
        ASSERT_EQ(spawner.spawnedStars.size(), 1u);
        SceneObject* star = spawner.spawnedStars[0].Get();
        // The trigger is called by hand, so no physics step is needed and the player can stand
        // anywhere.
        star->GetComponent<CollectibleStar>()->OnTriggerEnter2D(*touch);
        star->GetComponent<CollectibleStar>()->OnTriggerEnter2D(*touch);  // a second touch gives nothing
        EXPECT_EQ(Wallet::Stars(), c.after);
        EXPECT_EQ(hub->starsCollected, c.counted);
        // Pool and spawner must agree: a collected star is back in the pool and gone from the
        // list, and a refused one is in both places still.
        EXPECT_EQ(Pool("LooseElements").IsSpawned(star), !c.collected);
        EXPECT_EQ(spawner.spawnedStars.size(), c.collected ? 0u : 1u);
        // Takes back the star that the full wallet refused.
        spawner.DespawnAll({-50, -50, 100, 100}, false);
    }
}

// A door placed once clearing has begun could miss the clean-up and stay behind, so the state
// passed in decides. Doors are tracked with the fixed elements, and the same clean-up returns
// them.
TEST_F(SpawnerTest, DoorsAreNotPlacedWhileTheChunkIsBeingCleared) {
    struct {
        ChunkState state;
        bool placed;
    } cases[] = {{ChunkState::Loaded, true},   {ChunkState::Building, true},
                 {ChunkState::Ready, true},    {ChunkState::Clearing, false},
                 {ChunkState::Cleared, false}, {ChunkState::ApplicationQuitting, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ChunkLazySpawner spawner({}, {}, 5);
        spawner.SpawnDoor(c.state, {Ref("ChunkDoor", 0, 0)});
        EXPECT_EQ(spawner.spawnedFixedElements.size(), c.placed ? 1u : 0u);
        spawner.DespawnAll({-50, -50, 100, 100}, true);
        EXPECT_EQ(Pool("FixedElements").SpawnedCount(), 0u);
    }
}

TEST_F(SpawnerTest, TheCleanUpSweepsItsRectangleButSparesRidersAndWanderers) {
    // The player, not yet awake, with one parasite riding it.
    SceneObject* playerObject = world->CreateObject("Player");
    // Switched off before the component is added, since adding it to an active object would wake
    // it. The clean-up needs only its list of parasites.
    playerObject->SetActive(false);
    hub->PlayerScript = playerObject->AddComponent<Jelly>();

    // The rectangle is relative to the spawner. A creature at y 105 is at 105 - 100 = 5 and lies
    // inside 0 to 20, while one at y 150 is at 50 and lies outside.
    ChunkLazySpawner spawner({0, 100, 0}, {}, 5);
    SpawnPool& wildlife = Pool("Wildlife");
    // These four come straight from the pools and are in none of the spawner's lists, so only the
    // sweep can find them.
    SceneObject* inside = wildlife.Spawn("Heru0", {1, 105, 0}).Get();
    SceneObject* wanderer = wildlife.Spawn("Heru0", {1, 150, 0}).Get();
    SceneObject* rider = wildlife.Spawn("Heru1", {2, 104, 0}).Get();
    SceneObject* boulder = Pool("LooseElements").Spawn("Boulder_00", {3, 103, 0}).Get();
    // The rider stands inside the rectangle, so nothing but this list spares it.
    hub->PlayerScript->parasites.emplace_back(rider);

    spawner.DespawnAll({-10, 0, 20, 20}, false);
    EXPECT_TRUE(wildlife.IsSpawned(inside)) << "creatures are swept only during a run";
    EXPECT_FALSE(Pool("LooseElements").IsSpawned(boulder)) << "loose elements always are";

    spawner.DespawnAll({-10, 0, 20, 20}, true);
    EXPECT_FALSE(wildlife.IsSpawned(inside));
    EXPECT_TRUE(wildlife.IsSpawned(wanderer)) << "it swam out of the chunk's rectangle";
    EXPECT_TRUE(wildlife.IsSpawned(rider)) << "a parasite on the player stays with it";

    // The rider has not moved. Once it is off the list, the same call takes it.
    hub->PlayerScript->parasites.clear();
    spawner.DespawnAll({-10, 0, 20, 20}, true);
    EXPECT_FALSE(wildlife.IsSpawned(rider));
}

// A handle stands for one spawn and not for the instance. After the instance is handed out again,
// the spawner's old handle must no longer reach it.
TEST_F(SpawnerTest, AnObjectSpawnedAgainElsewhereIsNotTakenBack) {
    ChunkSpawnReferencesQueues q;
    q.FixedElements.push_back(Ref("Coral", 0));
    q.SessileWildlife.push_back(Ref("Heru0", 2));
    ChunkLazySpawner spawner({}, q, 5);
    spawner.SpawnAll();
    ASSERT_EQ(spawner.spawnedFixedElements.size(), 1u);
    ASSERT_EQ(spawner.spawnedSessileWildlife.size(), 1u);
    SceneObject* coral = spawner.spawnedFixedElements[0].Get();
    SceneObject* fish = spawner.spawnedSessileWildlife[0].Get();

    // Both go back to their pools (eaten, say) and the pools hand the same instances out elsewhere.
    Pool("FixedElements").Despawn(coral);
    Pool("Wildlife").Despawn(fish);
    // These checks secure the premise: if the pool gave another instance, the rest would pass
    // without proving anything. At x 500 both lie outside the rectangle below, so the sweep cannot
    // take them either and only a stale handle could.
    ASSERT_EQ(Pool("FixedElements").Spawn("Coral", {500, 0, 0}).Get(), coral);
    ASSERT_EQ(Pool("Wildlife").Spawn("Heru0", {500, 0, 0}).Get(), fish);

    spawner.DespawnAll({-10, -10, 20, 20}, true);
    EXPECT_TRUE(Pool("FixedElements").IsSpawned(coral)) << "its new spawn belongs to someone else";
    EXPECT_TRUE(Pool("Wildlife").IsSpawned(fish));
}

// A quaternion of all zeros is no rotation at all, so the spawner has to turn it into the
// identity. The probe reads 2 only if the scale was set before the object was enabled.
TEST_F(SpawnerTest, ScaleIsSetBeforeEnablingAndZeroRotationMeansNone) {
    ChunkLazySpawner spawner({}, {}, 5);
    SpawnReference r("ScaleProbe", Vector3(2.0f, 2.0f, 2.0f));  // name and scale: rotation all zeros
    PooledRef placed = spawner.Spawn("Wildlife", r);
    ASSERT_TRUE(placed);
    EXPECT_FLOAT_EQ(placed.Get()->GetComponent<ScaleProbe>()->scaleWhenEnabled.x, 2.0f);
    EXPECT_EQ(placed.Get()->transform.Rotation(), Quaternion::identity());
}

// A reference that cannot be spawned is used up like any other, so the steps still run to the end.
// No empty handle is kept for the clean-up to meet later.
TEST_F(SpawnerTest, APoolThatGivesNothingLeavesNothingTracked) {
    ChunkSpawnReferencesQueues q;
    q.FixedElements.push_back(Ref("NoSuchTemplate", 0));
    q.SessileWildlife.push_back(Ref("NoSuchCreature", 0));
    ChunkLazySpawner spawner({}, q, 5);
    int calls = 0;
    while (spawner.SpawnNext() && calls < 10) ++calls;
    EXPECT_EQ(spawner.spawnStep, 3);
    EXPECT_TRUE(spawner.spawnedFixedElements.empty());
    EXPECT_TRUE(spawner.spawnedSessileWildlife.empty());
}

}  // namespace
