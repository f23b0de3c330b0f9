#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// Hatch and swim straight up, out of the start chunk and into the chunk above it.
void SwimUp(GameRun& run, long long frames) {
    run.scene = "Survival_Legacy";
    run.frames = frames;
    for (int i = 0; i < 12; ++i)
        run.input.push_back(std::to_string(1.0 + 0.7 * i) + " swipe 0.5 0.3 0.5 0.7 0.15");
}

const nlohmann::json& OnlyChunk(const GameRun& run) {
    static const nlohmann::json none;
    const auto& chunks = run.state["ChunkLoader"]["Chunks"];
    return chunks.size() == 1 ? chunks[0] : none;
}

}  // namespace

// The same run twice: stopped while the start chunk is the only one, and after the jellyfish has swum
// through it into the next chunk. The start chunk's content came from the pools and went back to them
// when it unloaded; on the way the jellyfish collected stars into the wallet.
TEST(SpawnRun, AChunksContentComesFromThePoolsAndGoesBackAndItsStarsPayIntoTheWallet) {
    GameRun before;
    SwimUp(before, 90);
    ASSERT_EQ(before.Run(), 0) << before.log;
    const nlohmann::json& start = OnlyChunk(before);
    ASSERT_TRUE(start.is_object()) << before.state["ChunkLoader"].dump();
    EXPECT_EQ(start["name"].get<std::string>()[0], 'S');
    EXPECT_EQ(start["State"], "Ready");
    EXPECT_EQ(start["spawnStep"], 3) << "a start chunk fills at once";
    int startFixed = start["fixedElements"];
    EXPECT_GT(startFixed, 0) << "every start layout has fixed elements";
    EXPECT_EQ(before.state["Pools"]["FixedElements"], startFixed) << "all of them from the pool";
    EXPECT_GT(before.state["Pools"]["Wildlife"].get<int>(), 0) << "prey and creatures";
    int walletAtStart = before.prefs.value("Stars", 0);

    GameRun after;
    SwimUp(after, 900);
    ASSERT_EQ(after.Run(), 0) << after.log;
    const nlohmann::json& next = OnlyChunk(after);
    ASSERT_TRUE(next.is_object()) << after.state["ChunkLoader"].dump();
    EXPECT_EQ(next["name"].get<std::string>()[0], 'U') << "the start chunk has unloaded";
    EXPECT_EQ(after.state["Pools"]["FixedElements"], next["fixedElements"])
        << "only the chunk still loaded holds fixed elements: the start chunk's went back";
    EXPECT_EQ(after.state["Pools"]["LooseElements"].get<int>() >= next["stars"].get<int>(), true);

    int collected = after.state["GameManager"]["starsCollected"];
    EXPECT_GE(collected, 2) << "at least one star, worth two";
    EXPECT_EQ(after.prefs.value("Stars", 0), walletAtStart + collected)
        << "every collected star is in the wallet";
}
