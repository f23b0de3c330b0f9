/*
 * Drives an exit connector through its load cycle in a simulated world: a player swims into the
 * exit, a chunk name is drawn, its scene loads in the background, and the fog wall in front of it
 * opens. The fixture prepares the scenes, the hub, the player and the current exit; the tests then
 * step frames and watch the exit's loadState. The loader's ConnectorsLoading and UpChunks and the
 * static Connector::sceneActivating are shared between connectors, so the tests also check them
 * after an abandoned load and while two loads compete. The last test takes a connector from a pool
 * twice to see that its wall starts afresh.
 */
#include <gtest/gtest.h>

#include "ChunkFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Connector.h"
#include "game/InGame/WorldGeneration/Misc/BlockingFog.h"
#include "game/Services/Tools/TransformUtilities.h"

using namespace engine;
using Deeplume::WorldGeneration::Chunk;
using Deeplume::WorldGeneration::Connector;
using State = Deeplume::WorldGeneration::Connector::LoadState;

namespace {

// A chunk of the start scene with an exit up at y = 10, and every up chunk the draw could pick.
class ConnectorTest : public ChunkTest {
protected:
    // The order matters: the scene files are written before the load that reads them, and the exit
    // is looked up only after some frames, since the scene loads asynchronously. The player starts
    // at the origin, well below the exit, so a load begins only when a test asks for it.
    void SetUp() override {
        ChunkTest::SetUp();
        WriteStartChunk("S1");
        // Writes U1 to U27, so that whichever name is drawn has a scene behind it. The checks on
        // UpChunks below count on 27 as the full list.
        for (int i = 1; i <= 27; ++i) WriteDirectionalChunk("U" + std::to_string(i));
        MakeHub(false, false);
        world->scenes().LoadSceneAsync("S1", true);
        Frames(3);
        exit = world->Find("Exit")->GetComponent<Connector>();
        MakePlayer({0, 0});
        Frames(2);
    }
    // Looks the wall up again at each call and gives null while the exit has none, so callers
    // check the result before using it.
    BlockingFog* Fog() const {
        return exit->spawnedBlocker ? exit->spawnedBlocker->GetComponent<BlockingFog>() : nullptr;
    }
    // Swims into the exit's trigger, then runs frames until the load is `until` or 120 frames passed.
    void Trigger() { MovePlayer({0, 9.3f}); }
    void RunUntil(State until) {
        // Stops without running a frame if the state is already reached. Running out of frames is
        // not reported here, so callers must check loadState afterwards.
        for (int i = 0; i < 120 && exit->loadState != until; ++i) Frames(1);
    }

    // Belongs to the S1 scene. A test that unloads and reloads S1 has to look the exit up again
    // before using it.
    Connector* exit = nullptr;
};

}  // namespace

TEST_F(ConnectorTest, TheExitLoadsTheNextChunkBesideItAndLiftsItsFogWall) {
    BlockingFog* fog = Fog();
    ASSERT_NE(fog, nullptr) << "every exit is closed by a fog wall until its chunk is ready";
    EXPECT_TRUE(fog->colliderGO->activeSelf());
    EXPECT_EQ(exit->loadState, State::Unloaded);

    Trigger();
    EXPECT_TRUE(exit->triggered);
    EXPECT_NE(exit->loadState, State::Unloaded);
    // The first letter shows that the name came from the up chunks, as fits an exit at the top of
    // the chunk.
    ASSERT_EQ(exit->newChunk[0], 'U');
    EXPECT_EQ(loader().ConnectorsLoading.size(), 1u);
    RunUntil(State::Active);
    ASSERT_EQ(exit->loadState, State::Active);
    EXPECT_TRUE(loader().ConnectorsLoading.empty());
    EXPECT_FALSE(Connector::sceneActivating);

    SceneObject* root = exit->spawnedChunk.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, exit->newChunk);
    EXPECT_EQ(root->transform.Position(), (Vector3{0, 10, 0})) << "placed at the exit";
    Chunk* chunk = root->GetComponentInChildren<Chunk>();
    ASSERT_NE(chunk, nullptr) << "activated";
    EXPECT_TRUE(chunk->initialized());
    // The drawn name leaves the list while its chunk is in the world: 27 - 1 = 26.
    EXPECT_EQ(loader().UpChunks.size(), 26u);

    EXPECT_FALSE(fog->colliderGO->activeSelf()) << "the way opens at once";
    EXPECT_TRUE(fog->fogGO->activeSelf()) << "the murk lifts away over half a second";
    // Slightly longer than the half second the lift takes, so the murk must be switched off by
    // now.
    Seconds(0.6f);
    EXPECT_FALSE(fog->fogGO->activeSelf());

    std::string first = exit->newChunk;
    // The player has to leave the trigger first; otherwise the next move would not count as a new
    // entry.
    MovePlayer({0, 0});
    Trigger();
    Frames(10);
    EXPECT_EQ(exit->newChunk, first) << "a second swim into the exit does nothing";
    EXPECT_EQ(ActiveNames().size(), 2u);
}

TEST_F(ConnectorTest, AChunkGoingBeforeItsNextOneIsSetUpLeavesNothingBehind) {
    struct Case {
        const char* when;
        State at;
    };
    for (const Case& c :
         {Case{"still loading", State::Loading}, Case{"loaded, set-up pending", State::Loaded}}) {
        SCOPED_TRACE(c.when);
        // The body is placed directly and frames are stepped one at a time, so that the run can
        // stop in the short-lived state the case asks for.
        player->GetComponent<Rigidbody2D>()->SetPosition({0, 9.3f});
        Frames(1);
        RunUntil(c.at);
        ASSERT_EQ(exit->loadState, c.at);
        // Copied now, because the exit goes away with its chunk while the name is still needed to
        // look for the scene afterwards.
        std::string drawn = exit->newChunk;
        ASSERT_FALSE(drawn.empty());

        LogCapture log;
        loader().UnloadChunks(nullptr);  // the start chunk goes, its exit with it
        Frames(6);
        EXPECT_TRUE(loader().ConnectorsLoading.empty()) << "the safe restart is not held";
        EXPECT_FALSE(Connector::sceneActivating) << "later loads are not held";
        EXPECT_TRUE(ActiveNames().empty()) << "the abandoned chunk is not left registered";
        EXPECT_EQ(world->scenes().FindByName(drawn), nullptr) << "nor loaded";
        // The drawn name is back in the list, so the count returns from 26 to 27.
        EXPECT_EQ(loader().UpChunks.size(), 27u);

        // The name is free again, and the next start chunk loads as before.
        world->scenes().LoadSceneAsync("S1", true);
        Frames(3);
        exit = world->Find("Exit")->GetComponent<Connector>();
        MovePlayer({0, 0});
        // Sets the difficulty to zero for the next case, whatever the load just abandoned left in
        // it.
        hub->Difficulty = 0;
    }
}

TEST_F(ConnectorTest, OnlyOneSceneActivatesAtATimeAndAGivenUpLoadFreesOnlyItsOwnFlag) {
    // A second exit, loading at the same time.
    WriteScene("S2", R"({"objects":[{"name":"S2","layer":11,"position":[30,0,0],
      "components":[{"type":"Chunk","chunkType":20}],
      "children":[{"name":"Exit2","layer":11,"position":[0,10,0],
                   "components":[{"type":"Connector"},{"type":"BoxCollider2D","isTrigger":true,"size":[5,1.2],"offset":[0,-0.8]}]}]}]})");
    world->scenes().LoadSceneAsync("S2", true);
    Frames(3);
    Connector* other = world->Find("Exit2")->GetComponent<Connector>();
    // Both loads are started by hand in the same frame. S2 stands at x = 30, which puts its exit
    // at (30, 10), out of the player's reach.
    exit->Load();
    other->Load();
    int bothActivating = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        // An exit counts as activating only while it is still loading and its operation has been
        // let through. The operation is checked first because it may be null.
        bool a = exit->loadState == State::Loading && exit->asyncLoadOp && exit->asyncLoadOp->allowActivation;
        bool b =
            other->loadState == State::Loading && other->asyncLoadOp && other->asyncLoadOp->allowActivation;
        bothActivating += a && b;
        if (a && !b) {
            // The waiting one goes (its chunk unloads): the flag the first one set must stay set.
            other->gameObject().SetActive(false);
            EXPECT_TRUE(Connector::sceneActivating);
            break;
        }
    }
    EXPECT_EQ(bothActivating, 0);
    // With the waiting exit gone, the first one must still finish, and only its own completion
    // clears the shared flag.
    RunUntil(State::Active);
    EXPECT_EQ(exit->loadState, State::Active);
    EXPECT_FALSE(Connector::sceneActivating);
}

TEST_F(ConnectorTest, AReturnConnectorGetsAFreshFogWallAtEverySpawn) {
    SpawnPool& system = Pools::Get(*world).Pool("System");
    Ref<SceneObject> ret = system.Spawn("ReturnConnector", {0, 40, 0});
    ASSERT_TRUE(ret);
    // This pointer is used again after the despawn: the test relies on the pool handing out the
    // same object at the second spawn.
    Connector* back = ret->GetComponentInChildren<Connector>();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->spawnedBlocker);
    BlockingFog* fog = back->spawnedBlocker->GetComponent<BlockingFog>();
    // The wall is opened and fully lifted before the despawn, so a wall that came back in its old
    // state would fail the checks at the second spawn.
    fog->Unblock();
    Seconds(0.6f);
    EXPECT_FALSE(fog->fogGO->activeSelf());

    system.Despawn(ret.Get());
    Frames(1);
    EXPECT_FALSE(back->spawnedBlocker) << "its wall went back with it";
    ret = system.Spawn("ReturnConnector", {0, 40, 0});
    Frames(1);
    ASSERT_TRUE(back->spawnedBlocker);
    BlockingFog* again = back->spawnedBlocker->GetComponent<BlockingFog>();
    EXPECT_TRUE(again->colliderGO->activeSelf());
    EXPECT_TRUE(again->fogGO->activeSelf());
    EXPECT_EQ(again->fog->transform.LocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(Deeplume::Utilities::TransformUtilities::GetOrientation(back->transform()), 2)
        << "it faces back the way the player came";
}
