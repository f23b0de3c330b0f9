/*
 * Drives the exit-hole teleport from the player's contact with a hole to the fade-in, and through
 * the ways it can be cut short. The fixture writes small scenes, loads a start chunk and moves the
 * player onto a hole; from there the loader's teleconnector carries the sequence while the tests
 * step frames. Results are read mainly from the teleconnector's load state, the names of the
 * active chunks and the stored puzzle countdown. A spy on the player counts the messages sent at
 * the start and at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ChunkFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/ExitHole.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Teleconnector.h"
#include "tests/support/TestTypes.h"

using namespace engine;
using Deeplume::WorldGeneration::ExitHole;
using Deeplume::WorldGeneration::Teleconnector;
using State = Teleconnector::LoadState;

namespace {

// Counts the messages the sequence sends the player.
class TeleportSpy : public Component {
public:
    int started = 0, finished = 0;
    void Teleconnect() { ++started; }
    void OnTeleconnectFinished() { ++finished; }
    static void Reflect(TypeBuilder<TeleportSpy>& t) {
        t.Message("Teleconnect", &TeleportSpy::Teleconnect);
        t.Message("OnTeleconnectFinished", &TeleportSpy::OnTeleconnectFinished);
    }
};
TEST_COMPONENTS(TeleportSpy);

// A start chunk with two exit holes above the egg's place, away from the origin, and every teleport
// and puzzle chunk a teleport can draw, each built around the origin.
class TeleportTest : public ChunkTest {
public:
    // For the interruption cases.
    using ChunkTest::hub;
    using ChunkTest::loader;
    using ChunkTest::WriteScene;

    // The order matters: every scene file is written before anything loads, S1 gets three frames
    // to finish its asynchronous load before its holes are looked up, and the hub is given the
    // player only once the player exists.
    void SetUp() override {
        ChunkTest::SetUp();
        // Hole positions are relative to this root at (30, 30), so the holes stand at (30, 35) and
        // (34, 35) in the world. With the chunk away from the origin, arriving at the origin
        // cannot be mistaken for having stayed.
        WriteScene("S1", R"({"objects":[{"name":"S1","layer":11,"position":[30,30,0],
          "components":[{"type":"Chunk","chunkType":20}],
          "children":[)" + Hole("Hole A", 0) +
                             "," + Hole("Hole B", 4) + R"(]}]})");
        for (int i = 1; i <= 27; ++i) WriteArrivalChunk("T" + std::to_string(i), 30);
        for (int i = 1; i <= 4; ++i) WriteArrivalChunk("P" + std::to_string(i), 10);
        MakeHub(false, false);
        world->scenes().LoadSceneAsync("S1", true);
        Frames(3);
        MakePlayer({30, 30});
        spy = player->AddComponent<TeleportSpy>();
        hub->Player = player;
        Frames(2);
        // These pointers belong to this first load of S1. A test that loads S1 again has to look
        // its hole up anew.
        holeA = world->Find("Hole A")->GetComponent<ExitHole>();
        holeB = world->Find("Hole B")->GetComponent<ExitHole>();
    }
    static std::string Hole(const std::string& name, float x) {
        return R"({"name":")" + name + R"(","layer":11,"position":[)" + std::to_string(x) + R"(,5,0],
          "components":[{"type":"CircleCollider2D","radius":0.8,"isTrigger":true},{"type":"ExitHole"}]})";
    }
    // A root named after its scene with its chunk object named by its number (unless told otherwise).
    void WriteArrivalChunk(const std::string& name, int type, const std::string& chunkObject = "") {
        // By default the child is named by the scene name without its letter, so T12 holds a chunk
        // object called 12. It starts inactive under a root with a ChunkActivator.
        WriteScene(name, R"({"objects":[{"name":")" + name + R"(","components":[{"type":"ChunkActivator"}],
          "children":[{"name":")" +
                             (chunkObject.empty() ? name.substr(1) : chunkObject) +
                             R"(","active":false,"layer":11,
            "components":[{"type":"Chunk","chunkType":)" +
                             std::to_string(type) + "}]}]}]}");
    }
    Teleconnector* teleport() const { return loader().teleconnector.get(); }
    void EnterHoleA() { MovePlayer({30, 35}); }
    // Frames until the player is back at the origin or `limit` seconds passed.
    void RunTeleport(float limit = 3.0f) {
        // Counts 60 frames to a second, so the default limit is 180 frames. Running out of them
        // returns silently; the caller must assert the final state itself.
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            Frames(1);
            // All three coordinates must match, so a player still displaced along z by the pull
            // has not arrived yet.
            if (teleport() && teleport()->IsStateFinished() && player->transform.Position() == Vector3{})
                return;
        }
    }

    LogCapture log;
    ExitHole* holeA = nullptr;
    ExitHole* holeB = nullptr;
    TeleportSpy* spy = nullptr;
};

}  // namespace

TEST_F(TeleportTest, AHoleFadesPullsClearsEverythingAndBringsThePlayerOutAtTheOriginOfANewChunk) {
    // A countdown of 3 is above 0, so the draw takes a teleport chunk and the counter drops to 2.
    PlayerPrefs::SetInt(SaveKey::NextPuzzleCounter, 3);
    int difficulty = hub->Difficulty;
    EnterHoleA();
    ASSERT_TRUE(holeA->triggered);
    ASSERT_NE(teleport(), nullptr);
    EXPECT_EQ(spy->started, 1) << "the player stops answering strokes";
    EXPECT_EQ(teleport()->curPos, (Vector3{30, 35, 0})) << "the hole's place";
    EXPECT_EQ(teleport()->currentLoadState, State::Unloaded) << "fading out, the player being pulled";
    Frames(10);
    Vector3 pulled = player->transform.Position();
    EXPECT_GT(pulled.z, 0.0f) << "pulled into the hole";
    EXPECT_EQ(ActiveNames(), std::vector<std::string>{"S1"}) << "nothing goes before the pull ends";

    RunTeleport();
    ASSERT_EQ(teleport()->currentLoadState, State::Finished);
    EXPECT_EQ(player->transform.Position(), Vector3{}) << "at the origin";
    EXPECT_EQ(spy->finished, 1) << "once the screen fades in";
    ASSERT_EQ(ActiveNames().size(), 1u);
    EXPECT_EQ(ActiveNames()[0][0], 'T') << "a teleport chunk, the countdown not at 0";
    EXPECT_EQ(hub->Difficulty, difficulty) << "a teleport is no step of difficulty";
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::NextPuzzleCounter), 2);
    EXPECT_EQ(loader().TeleportChunks.size(), 26u) << "its number is taken while it is loaded";
    auto* chunk = world->Find(ActiveNames()[0])->GetComponentInChildren<Deeplume::WorldGeneration::Chunk>();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->transform().Position(), Vector3{}) << "built around the origin, not moved";
    EXPECT_EQ(chunk->State(), Deeplume::WorldGeneration::ChunkState::Ready);
}

TEST_F(TeleportTest, TheCountdownSendsEveryFewTeleportsToAPuzzleChunk) {
    struct Case {
        std::optional<int> stored;
        char kind;
        int low, high;  // what "NPC" holds afterwards
    };
    // A stored 3 becomes 2 and a stored 1 becomes 0, both still drawing a T chunk. At 0, below 0
    // or with no key the draw takes a P chunk, and a new countdown between 6 and 9 is stored.
    const Case cases[] = {
        {3, 'T', 2, 2}, {1, 'T', 0, 0}, {0, 'P', 6, 9}, {-2, 'P', 6, 9}, {std::nullopt, 'P', 6, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        PlayerPrefs::DeleteKey(SaveKey::NextPuzzleCounter);
        if (c.stored) PlayerPrefs::SetInt(SaveKey::NextPuzzleCounter, *c.stored);
        // Each case drops the last teleport's object and starts one directly at (0, 0), with no
        // hole involved. From the second case on the player already stands at the origin, so the
        // finished state is what ends the wait.
        loader().teleconnector.reset();
        loader().NewTeleconnector({0, 0});
        RunTeleport();
        ASSERT_EQ(ActiveNames().size(), 1u) << LogText(log);
        EXPECT_EQ(ActiveNames()[0][0], c.kind);
        // The fallback of -100 lies below every range, so a counter that was never written fails
        // the check.
        int after = PlayerPrefs::GetInt(SaveKey::NextPuzzleCounter, -100);
        EXPECT_GE(after, c.low);
        EXPECT_LE(after, c.high);
    }
}

TEST_F(TeleportTest, ASecondHoleDuringATeleportAndAHoleAfterTheGameOverDoNothing) {
    EnterHoleA();
    MovePlayer({34, 35});
    EXPECT_TRUE(holeB->triggered) << "spent all the same";
    EXPECT_EQ(teleport()->curPos, (Vector3{30, 35, 0})) << "the first teleport goes on";
    RunTeleport();
    EXPECT_EQ(teleport()->currentLoadState, State::Finished);

    Frames(2);
    hub->gameOver = true;
    world->scenes().LoadSceneAsync("S1", true);
    Frames(3);
    auto* hole = world->Find("Hole A")->GetComponent<ExitHole>();
    MovePlayer({30, 35});
    EXPECT_FALSE(hole->triggered);
    EXPECT_TRUE(teleport()->IsStateFinished());
}

// Every way the sequence could stall ends it, so that the hub's safe restart, which waits for it, goes
// ahead; the player comes out at the origin unless the run is over.
struct Interruption {
    const char* what;
    // Runs right after the player enters the hole, before the test steps further frames, so a
    // scene rewritten here is the one the later load reads.
    std::function<void(TeleportTest&)> atThePull;
    bool fadesIn;
};

class TeleportInterruptionTest : public TeleportTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(TeleportInterruptionTest, EndsTheSequence) {
    // Keeps the draw on teleport chunks, so the cases that leave only number 1 in TeleportChunks
    // really load T1.
    PlayerPrefs::SetInt(SaveKey::NextPuzzleCounter, 3);
    EnterHoleA();
    GetParam().atThePull(*this);
    for (int i = 0; i < 180 && !teleport()->IsStateFinished(); ++i) Frames(1);
    // The end of the sequence and the fade-in message need not fall in the same frame, so half a
    // second more passes before the spy is read. A message sent after the run is over would show
    // up in that time too.
    Frames(30);
    EXPECT_TRUE(teleport()->IsStateFinished()) << LogText(log);
    EXPECT_EQ(spy->finished, GetParam().fadesIn ? 1 : 0) << LogText(log);
    EXPECT_EQ(player->transform.Position() == Vector3{}, GetParam().fadesIn);
    int resets = 0;
    hub->OnGameReset.Add([&] { ++resets; });
    hub->Restart();
    Seconds(1);
    EXPECT_EQ(resets, 1) << "the safe restart is not kept waiting";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeleportInterruptionTest,
    ::testing::Values(
        Interruption{"PullKilledByTheClearAll", [](TeleportTest&) { Tweens::Current()->Clear(); }, true},
        Interruption{"RunEndedDuringThePull", [](TeleportTest& t) { t.hub->gameOver = true; }, false},
        Interruption{"NoRootByTheSceneName",
                     [](TeleportTest& t) {
                         t.WriteScene("T1", R"({"objects":[{"name":"Elsewhere"}]})");
                         t.loader().TeleportChunks = {1};
                     },
                     true},
        Interruption{"ChunkThatCannotBeSetUp",
                     [](TeleportTest& t) {
                         t.WriteArrivalChunk("T1", 30, "not a number");
                         t.loader().TeleportChunks = {1};
                     },
                     true}),
    [](const ::testing::TestParamInfo<Interruption>& info) { return std::string(info.param.what); });

TEST_F(TeleportTest, TheRunEndingDuringTheLoadGivesTheLoadUp) {
    EnterHoleA();
    for (int i = 0; i < 120 && (!teleport() || teleport()->currentLoadState != State::Loading); ++i)
        Frames(1);
    ASSERT_EQ(teleport()->currentLoadState, State::Loading);
    hub->gameOver = true;
    Frames(5);
    EXPECT_TRUE(teleport()->IsStateFinished());
    Frames(10);
    EXPECT_TRUE(ActiveNames().empty()) << "nothing of the given-up load stays";
    EXPECT_EQ(loader().TeleportChunks.size(), 27u) << "its name is free again";
    EXPECT_TRUE(log.Contains("the run ended during the teleport"));
}

TEST_F(TeleportTest, ARestartRequestedDuringTheLoadTakesOverFromTheFadeIn) {
    EnterHoleA();
    for (int i = 0; i < 120 && teleport()->currentLoadState != State::Loading; ++i) Frames(1);
    int resets = 0;
    hub->OnGameReset.Add([&] { ++resets; });
    // Restart is called in the middle of the load and must be put off: two frames later no reset
    // has come, and exactly one has come once the sequence is over.
    hub->Restart();
    Frames(2);
    EXPECT_EQ(resets, 0) << "the restart waits for the load";
    for (int i = 0; i < 120 && !teleport()->IsStateFinished(); ++i) Frames(1);
    ASSERT_TRUE(teleport()->IsStateFinished());
    Frames(30);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(spy->finished, 0) << "no fade-in over the reset";
    EXPECT_TRUE(ActiveNames().empty()) << "the reset unloaded the teleport chunk";
}
