#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

// The real content, but every upward chunk a straight corridor, so that swimming straight up goes on
// for as long as the run lasts.
fs::path StraightUpContent(const fs::path& dir) {
    const fs::path real = DEEPLUME_CONTENT_DIR, content = dir / "content";
    fs::create_directories(content / "scenes");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "chunks" && e.path().filename() != "scenes")
            fs::create_directory_symlink(e.path(), content / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "scenes"))
        fs::create_symlink(e.path(), content / "scenes" / e.path().filename());
    fs::create_directories(content / "chunks");
    fs::create_directory_symlink(real / "chunks" / "layouts", content / "chunks" / "layouts");
    std::ifstream in(real / "chunks" / "chunks.txt");
    std::ofstream out(content / "chunks" / "chunks.txt");
    const std::regex up(R"(^(U\d+)\s+\S+\s+(\S+).*$)");
    for (std::string line; std::getline(in, line);)
        out << std::regex_replace(line, up, "$1 corridor-straight $2 - -") << "\n";
    out.close();
    std::string cmd = std::string("\"") + DEEPLUME_BINARY_DIR + "/chunkgen\" generate \"" + content.string() +
                      "\" \"" + (content / "scenes").string() + "\" >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return content;
}

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[1].get<double>() - b[1].get<double>());
}

}  // namespace

// Forty seconds straight up take the player past the floating origin's threshold of 100 units: the
// world moves back to the origin in one step, and the player, the camera and the chunk it swims in end
// up where they belong to one another, with no death and no contact from the shift.
TEST(FloatingOriginRun, ALongSwimUpwardMovesTheWorldBackTogether) {
    GameRun run;
    const fs::path content = StraightUpContent(run.dataDir().parent_path());
    run.frames = 2400;
    for (int i = 0; i < 60; ++i)
        run.input.push_back(std::to_string(1.0 + 0.6 * i) + " swipe 0.5 0.3 0.5 0.7 0.15");
    ASSERT_EQ(run.Run({"--content-dir", content.string()}), 0) << run.log;

    std::smatch m;
    const std::regex moved(R"(FloatingOrigin: the world moved by \(([-0-9.]+), ([-0-9.]+)\))");
    ASSERT_TRUE(std::regex_search(run.log, m, moved)) << run.log;
    EXPECT_LT(std::stod(m[2]), -100.0) << "beyond the threshold, back toward the origin";

    const auto& player = run.state["Player"];
    EXPECT_EQ(player["isDead"], false) << run.log;
    EXPECT_EQ(player["causeOfDeath"], "None");
    const auto& at = player["position"];
    EXPECT_LT(std::hypot(at[0].get<double>(), at[1].get<double>()), 100.0);
    EXPECT_LT(Distance(at, run.state["GameCamera"]["position"]), 1.5) << "the camera moved with the player";

    // The player is inside the square of one of the loaded chunks (a corridor's entrance is at the middle
    // of its bottom edge, 25 m below its top).
    bool inside = false;
    for (const auto& c : run.state["ChunkLoader"]["Chunks"]) {
        double dx = at[0].get<double>() - c["position"][0].get<double>(),
               dy = at[1].get<double>() - c["position"][1].get<double>();
        inside |= std::fabs(dx) <= 12.5 && dy >= -0.5 && dy <= 25.5;
    }
    EXPECT_TRUE(inside) << run.state["ChunkLoader"].dump() << "\n" << at.dump();
}
