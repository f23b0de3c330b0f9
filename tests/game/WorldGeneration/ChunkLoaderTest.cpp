/*
 * Loads small chunk scenes into a test world and follows them through the loader: which names it
 * draws, which roots it lists as active and which numbers are free. Loading a scene lists its root
 * some frames later; sending ActivateChunk and then calling InitializeChunk takes the chunk's
 * number out of the list for its direction; UnloadChunks and further frames bring it back. Loads
 * and unloads take effect only as frames pass, so the tests step frames before they look. The
 * hub's difficulty is tracked along the way, since unloading also raises it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ChunkFixture.h"
#include "engine/core/Log.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Teleconnector.h"
#include "game/Services/Tutorial/TutorialManager.h"

using namespace engine;
using Deeplume::WorldGeneration::Chunk;
using Deeplume::WorldGeneration::ChunkLoader;
using Deeplume::WorldGeneration::Teleconnector;

namespace {
// Gives 1 for a free number and 0 for one in use. A result of 2 would show a number returned
// twice.
int Count(const std::vector<int>& list, int n) {
    return static_cast<int>(std::count(list.begin(), list.end(), n));
}
}  // namespace

// If the draws are even, the chance that one of the six is still missing after 60 runs is about 6
// × (5/6)^60, roughly 1 in 9,000.
TEST_F(ChunkTest, StartChunkIsTheTutorialsOrOneOfTheSixDrawnAtRandom) {
    WriteStartChunk("S0");
    for (int i = 1; i <= 6; ++i) WriteStartChunk("S" + std::to_string(i));
    MakeHub(true);
    Frames(2);
    EXPECT_EQ(ActiveNames(), std::vector<std::string>{"S0"}) << "while the intro tutorial must play";

    tutorial->MustPlayIntroTutorial = false;
    std::set<std::string> seen;
    for (int run = 0; run < 60; ++run) {
        // The old start chunk has to be gone before the next is loaded, hence the frame in
        // between. Otherwise two names would be active.
        loader().UnloadChunks(nullptr);
        Frames(1);
        loader().LoadStartChunk(false);
        Frames(2);
        ASSERT_EQ(ActiveNames().size(), 1u);
        seen.insert(ActiveNames()[0]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"S1", "S2", "S3", "S4", "S5", "S6"}));
}

// A number counts as used from set-up and not from loading. The list thus goes from 27 entries to
// 26 and back to 27, with 3 moved from its third place to the last.
TEST_F(ChunkTest, ADrawnNumberLeavesItsListAtSetUpAndComesBackAtTheEndAfterCleanUp) {
    WriteDirectionalChunk("U3");
    MakeHub(false, false);
    ASSERT_EQ(loader().UpChunks.size(), 27u);
    EXPECT_EQ(loader().UpChunks.front(), 1);
    EXPECT_EQ(loader().UpChunks.back(), 27);

    world->scenes().LoadSceneAsync("U3", true);
    Frames(3);
    ASSERT_EQ(ActiveNames(), std::vector<std::string>{"U3"}) << "the root registers as its scene activates";
    EXPECT_EQ(Count(loader().UpChunks, 3), 1) << "loaded but not set up: still free";

    SceneObject* root = loader().FindActiveChunk("U3");
    ASSERT_NE(root, nullptr);
    // The message comes before set-up, and the search includes inactive objects so that the chunk
    // is found whether or not it is switched on.
    root->SendMessage("ActivateChunk");
    Chunk* chunk = root->GetComponentInChildren<Chunk>(true);
    ASSERT_NE(chunk, nullptr);
    chunk->InitializeChunk();
    EXPECT_EQ(chunk->chunkIndex, 3);
    EXPECT_EQ(chunk->chunkOrientation, 0);
    EXPECT_EQ(Count(loader().UpChunks, 3), 0);
    EXPECT_EQ(loader().UpChunks.size(), 26u);

    loader().UnloadChunks(nullptr);
    Frames(2);
    EXPECT_TRUE(ActiveNames().empty());
    ASSERT_EQ(loader().UpChunks.size(), 27u);
    EXPECT_EQ(loader().UpChunks.back(), 3) << "a number comes back at the end of its list";
}

// The facing is an angle in degrees, counter-clockwise, while the orientation counts clockwise
// from up. So -90 is right and gives 1, and 90 is left and gives 3.
TEST_F(ChunkTest, ChunksFacingEachWayFileTheirNumbersInThatWaysList) {
    struct Case {
        const char* scene;
        float facing;
        // A pointer to a member lets each case name the list that must change.
        std::vector<int> ChunkLoader::*list;
        int orientation;
    };
    const Case cases[] = {{"U5", 0, &ChunkLoader::UpChunks, 0},
                          {"R5", -90, &ChunkLoader::RightChunks, 1},
                          {"D5", 180, &ChunkLoader::DownChunks, 2},
                          {"L5", 90, &ChunkLoader::LeftChunks, 3}};
    for (const Case& c : cases) WriteDirectionalChunk(c.scene, c.facing);
    MakeHub(false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        world->scenes().LoadSceneAsync(c.scene, true);
        Frames(3);
        SceneObject* root = loader().FindActiveChunk(c.scene);
        ASSERT_NE(root, nullptr);
        root->SendMessage("ActivateChunk");
        Chunk* chunk = root->GetComponentInChildren<Chunk>(true);
        chunk->InitializeChunk();
        EXPECT_EQ(chunk->chunkOrientation, c.orientation);
        // All four lists start with a 5, so a chunk filed under the wrong direction would leave
        // its own list at 27 entries and fail here.
        EXPECT_EQ(Count(loader().*c.list, 5), 0);
        EXPECT_EQ((loader().*c.list).size(), 26u);
    }
}

// Two things bar a name: its number is missing from the list, or its load is pending. Here nothing
// is set up, so the list stays full and pending loads alone use up the 27 names.
TEST_F(ChunkTest, DrawsComeFromTheFreeNumbersAndNeverTwiceWhileLoading) {
    MakeHub(false, false);
    std::set<std::string> drawn;
    for (int i = 0; i < 27; ++i) {
        std::string name = loader().GetChunk(1);
        ASSERT_EQ(name[0], 'R');
        EXPECT_TRUE(drawn.insert(name).second) << name << " was drawn while its first load is still pending";
    }
    LogCapture log;
    EXPECT_EQ(loader().GetChunk(1), "") << "every right chunk is loading";
    EXPECT_TRUE(log.Contains("no free R chunk")) << LogText(log);
    EXPECT_EQ(loader().RightChunks.size(), 27u) << "numbers leave the list only at set-up";

    // With the other 26 still pending, R9 is the only name left, so the draw has a certain result.
    loader().ReleaseChunkName("R9");
    EXPECT_EQ(loader().GetChunk(1), "R9") << "a load that came to nothing frees its name";

    loader().UpChunks.clear();
    EXPECT_EQ(loader().GetChunk(0), "") << "an empty list leaves the exit closed instead of reading past it";
    EXPECT_EQ(loader().GetChunk(ChunkLoader::kTeleportOrientation)[0], 'T');
}

// No chunk is loaded here, so the step from 3 to 4 comes from the call itself and not from chunks
// going away.
TEST_F(ChunkTest, UnloadingTakesTheDifficultyStepExceptAtGameOverOrDuringATeleport) {
    struct Case {
        const char* what;
        bool showGameOver;
        bool teleportRunning;
        int difficultyAfter;
    };
    const Case cases[] = {{"a new chunk", false, false, 4},
                          {"the game-over screen shows", true, false, 3},
                          {"a teleport is running", false, true, 3}};
    MakeHub(false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub->Difficulty = 3;
        hub->showGameOver = c.showGameOver;
        // The loader gets a new teleconnector for each case, so no load state carries over.
        loader().teleconnector = std::make_unique<Teleconnector>();
        loader().teleconnector->currentLoadState =
            c.teleportRunning ? Teleconnector::LoadState::Loading : Teleconnector::LoadState::Finished;
        loader().UnloadChunks(nullptr);
        EXPECT_EQ(hub->Difficulty, c.difficultyAfter);
    }
}

// The argument is the chunk to keep, and null keeps none. The root named stays in the list while
// the others leave it in the following frames.
TEST_F(ChunkTest, UnloadKeepsOnlyTheChunkNamedAndWithNoneUnloadsTheStartChunkToo) {
    WriteStartChunk("S2");
    WriteDirectionalChunk("U1");
    WriteDirectionalChunk("R1", -90);
    MakeHub(false, false);
    world->scenes().LoadSceneAsync("S2", true);
    world->scenes().LoadSceneAsync("U1", true);
    world->scenes().LoadSceneAsync("R1", true);
    Frames(3);
    ASSERT_EQ(ActiveNames(), (std::vector<std::string>{"S2", "U1", "R1"}));

    loader().UnloadChunks(loader().FindActiveChunk("U1"));
    EXPECT_EQ(ActiveNames().size(), 3u) << "entries leave the list as their roots go, not at the call";
    Frames(2);
    EXPECT_EQ(ActiveNames(), std::vector<std::string>{"U1"});
    EXPECT_EQ(world->scenes().FindByName("S2"), nullptr);

    loader().UnloadChunks(nullptr);
    loader().UnloadChunks(nullptr);  // asked twice before it happens: one unload, no error
    LogCapture log;
    Frames(2);
    EXPECT_TRUE(ActiveNames().empty());
    EXPECT_FALSE(log.Contains("cannot unload")) << LogText(log);
    // UnloadChunks was called three times and each call took a step. The repeated one counts too,
    // although it had nothing more to unload.
    EXPECT_EQ(hub->Difficulty, 3);
}

// The list is in order of age, so of the two living roots named U4 the first is returned. The
// search also drops the destroyed entry, leaving 2 of 3.
TEST_F(ChunkTest, FindActiveChunkDropsDestroyedRootsAndFindsTheOldestMatch) {
    MakeHub(false, false);
    SceneObject* a = world->CreateObject("U4");
    SceneObject* gone = world->CreateObject("U4");
    SceneObject* b = world->CreateObject("U4");
    loader().ActiveChunks = {a, gone, b};
    world->DestroyImmediate(gone);
    EXPECT_EQ(loader().FindActiveChunk("U4"), a);
    EXPECT_EQ(loader().ActiveChunks.size(), 2u);
    EXPECT_EQ(loader().FindActiveChunk("U5"), nullptr);
}

// The player starts at y 5, below the entrance at y 10, and moves into the trigger at y 14. That
// first entry unloads S1, raises the difficulty to 1 and, as this chunk has no way back, places
// the door.
TEST_F(ChunkTest, EnteringADirectionalChunkUnloadsTheOthersOnceAndClosesTheWayBack) {
    WriteStartChunk("S1");
    WriteDirectionalChunk("U2", 0, R"(,"doorElements":[{"name":"ChunkDoor","position":[0,0,0]}])");
    MakeHub(false, false);
    world->scenes().LoadSceneAsync("S1", true);
    world->scenes().LoadSceneAsync("U2", true);
    Frames(3);
    SceneObject* root = loader().FindActiveChunk("U2");
    // Moved before set-up, so that the chunk is prepared at its final place. The door has local
    // position 0 and therefore ends up at y 10.
    root->transform.SetPosition({0, 10, 0});
    root->SendMessage("ActivateChunk");
    root->GetComponentInChildren<Chunk>(true)->InitializeChunk();
    MakePlayer({0, 5});
    Frames(2);
    ASSERT_EQ(ActiveNames(), (std::vector<std::string>{"S1", "U2"}));

    MovePlayer({0, 14});  // into the entry trigger, 4 m past the entrance
    Frames(1);            // the unload asked for in a physics step happens at the next frame
    EXPECT_EQ(ActiveNames(), std::vector<std::string>{"U2"});
    EXPECT_EQ(hub->Difficulty, 1);
    SceneObject* door = world->Find("ChunkDoor");
    ASSERT_NE(door, nullptr) << "no way back: the door closes the entrance";
    EXPECT_TRUE(door->activeInHierarchy());
    EXPECT_EQ(door->transform.Position().y, 10.0f);

    // Leaving first is what makes the next move a new entry. The difficulty staying at 1 shows
    // that no second unload was asked for.
    MovePlayer({0, 18});
    MovePlayer({0, 14});  // in again
    EXPECT_EQ(hub->Difficulty, 1) << "re-entering a chunk changes nothing";

    loader().UnloadChunks(nullptr);
    Frames(2);
    EXPECT_FALSE(door->activeInHierarchy()) << "the door goes back to its pool with its chunk";
}

// Probabilities of 1 and 0 make the outcome certain whatever is drawn, and five rounds give a
// wrong comparison more chances to show.
TEST_F(ChunkTest, AWayBackSurvivesWithItsProbability) {
    struct Case {
        float probability;
        bool kept;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.probability);
        WriteDirectionalChunk(
            "U6", 0, R"(,"generateReturn":true,"returnProbability":)" + std::to_string(c.probability));
        // The old world is destroyed before the new one is made, so the two never exist side by
        // side. The new one starts with the scene just written.
        world.reset();
        world = std::make_unique<World>();
        MakeHub(false, false);
        for (int i = 0; i < 5; ++i) {
            world->scenes().LoadSceneAsync("U6", true);
            Frames(3);
            SceneObject* root = loader().FindActiveChunk("U6");
            ASSERT_NE(root, nullptr);
            root->SendMessage("ActivateChunk");
            Chunk* chunk = root->GetComponentInChildren<Chunk>(true);
            chunk->InitializeChunk();
            EXPECT_EQ(chunk->generateReturn, c.kept);
            // Gives the number back, so that the next round can set up the same chunk again.
            loader().UnloadChunks(nullptr);
            Frames(2);
        }
    }
}

// The scene is named U7 but the chunk object inside it 7b, which is not a plain number. Set-up
// logs the scene's name and stops before it touches the list, so all 27 numbers stay free.
TEST_F(ChunkTest, AChunkObjectNotNamedByItsNumberIsRefused) {
    WriteDirectionalChunk("U7", 0, "", "7b");
    MakeHub(false, false);
    world->scenes().LoadSceneAsync("U7", true);
    Frames(3);
    SceneObject* root = loader().FindActiveChunk("U7");
    ASSERT_NE(root, nullptr);
    root->SendMessage("ActivateChunk");
    Chunk* chunk = root->GetComponentInChildren<Chunk>(true);
    LogCapture log;
    chunk->InitializeChunk();
    EXPECT_TRUE(log.Contains("U7")) << LogText(log);
    EXPECT_FALSE(chunk->initialized());
    EXPECT_EQ(loader().UpChunks.size(), 27u) << "no number was taken out";
}

// Both start chunks are loaded together to show the difference: S0 stays at Loaded, while S3 runs
// its spawner and reaches Ready although it has nothing to place. The unload must then clear both,
// whichever state they are in.
TEST_F(ChunkTest, TheTutorialStartChunkSpawnsNothingAndItsCleanUpStopsOnceItHasLeftTheList) {
    WriteStartChunk("S0");
    WriteStartChunk("S3");
    MakeHub(true);
    Frames(3);
    Chunk* tutorialChunk = world->Find("S0")->GetComponent<Chunk>();
    EXPECT_EQ(tutorialChunk->State(), Deeplume::WorldGeneration::ChunkState::Loaded) << "no generation runs";
    world->scenes().LoadSceneAsync("S3", true);
    Frames(5);  // the load, then one spawner step per frame even with nothing to place
    Chunk* start = world->Find("S3")->GetComponent<Chunk>();
    EXPECT_EQ(start->State(), Deeplume::WorldGeneration::ChunkState::Ready);

    loader().UnloadChunks(nullptr);
    Frames(2);
    EXPECT_TRUE(ActiveNames().empty());
}
