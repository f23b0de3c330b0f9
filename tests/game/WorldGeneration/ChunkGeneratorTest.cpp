// The chunk generator run on a copy of the real chunk content with one layout's mood lines changed: what
// it writes into the scenes and what it refuses, named by file and line.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const nlohmann::json* FindComponent(const nlohmann::json& o, const std::string& type) {
    auto comps = o.find("components");
    if (comps == o.end()) return nullptr;
    for (const auto& c : *comps)
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

class ChunkGenerator : public testsupport::Sandbox {
protected:
    static constexpr const char* kLayout = "corridor-straight";

    ChunkGenerator() { UseOwnContent({"templates", "physics"}); }

    // The real chunk content, but `moodLines` in place of the test layout's own mood lines (inserted
    // right after its exits line, which is its third line).
    void WriteChunks(const std::string& moodLines) {
        fs::path real = RealContent() / "chunks";
        WriteContent("chunks/chunks.txt", ReadText(real / "chunks.txt"));
        for (const auto& f : fs::directory_iterator(real / "layouts")) {
            std::string text = ReadText(f.path());
            if (f.path().stem() == kLayout) {
                std::stringstream in(text);
                std::string out, line;
                while (std::getline(in, line)) {
                    if (line.rfind("mood:", 0) == 0) continue;
                    out += line + "\n";
                    if (line.rfind("exits:", 0) == 0) out += moodLines;
                }
                text = out;
            }
            WriteContent(fs::path("chunks/layouts") / f.path().filename(), text);
        }
    }

    // Runs chunkgen generate; its messages are in `errors`.
    int Generate() {
        fs::path log = dir / "chunkgen.log";
        std::string cmd = std::string("\"") + DEEPLUME_BINARY_DIR + "/chunkgen\" generate \"" +
                          ContentDir().string() + "\" \"" + Scenes().string() + "\" >/dev/null 2>\"" +
                          log.string() + "\"";
        int rc = std::system(cmd.c_str());
        errors = ReadText(log);
        return rc;
    }

    fs::path Scenes() const { return dir / "scenes"; }

    // The mood zones among the chunk object's children of a generated scene.
    std::vector<nlohmann::json> MoodZones(const std::string& scene) const {
        auto j = nlohmann::json::parse(ReadText(Scenes() / (scene + ".json")));
        const auto& chunkObject = j["objects"][0]["children"][0];
        std::vector<nlohmann::json> zones;
        for (const auto& child : chunkObject["children"])
            if (FindComponent(child, "AudioMoodZone")) zones.push_back(child);
        return zones;
    }

    std::string errors;
};

struct MoodCase {
    const char* what;
    const char* lines;
    // Accepted: the zones of U1 as (mood value, box height, box centre y in the chunk's frame).
    std::vector<std::array<float, 3>> zones;
    // Refused: the place and words of the message.
    const char* error = nullptr;
};

constexpr float kSize = 25.0f;  // 20 cells of 1.25 m

const MoodCase kMoodCases[] = {
    {"the whole grid", "mood: escape\n", {{4, kSize, kSize / 2}}},
    {"a band of rows", "mood: danger rows 9-13   # the crack\n", {{1, 6.25f, 11.875f}}},
    {"two bands",
     "mood: discover rows 1-2\nmood: danger rows 3-20\n",
     {{2, 2.5f, 23.75f}, {1, 22.5f, 11.25f}}},
    {"an unknown mood", "mood: gloom\n", {}, "corridor-straight.txt:4: unknown mood 'gloom'"},
    {"no mood at all", "mood:\n", {}, "corridor-straight.txt:4: unknown mood ''"},
    {"rows past the grid", "mood: danger rows 15-21\n", {}, "corridor-straight.txt:4: a mood covers"},
    {"rows backwards", "mood: danger rows 12-3\n", {}, "corridor-straight.txt:4: a mood covers"},
    {"rows without a range", "mood: danger rows 12\n", {}, "corridor-straight.txt:4: a mood covers"},
    {"overlapping zones",
     "mood: danger rows 1-10\nmood: escape rows 10-20\n",
     {},
     "corridor-straight.txt:5: the escape zone overlaps the danger zone"},
};

TEST_F(ChunkGenerator, MoodLinesBecomeZonesOrAreRefused) {
    for (const MoodCase& c : kMoodCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Scenes());
        WriteChunks(c.lines);
        int rc = Generate();
        if (c.error) {
            EXPECT_NE(rc, 0);
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
            EXPECT_FALSE(fs::exists(Scenes() / "U1.json")) << "a refused layout writes no scene";
            continue;
        }
        ASSERT_EQ(rc, 0) << errors;
        std::vector<nlohmann::json> zones = MoodZones("U1");
        ASSERT_EQ(zones.size(), c.zones.size());
        for (size_t i = 0; i < zones.size(); ++i) {
            const auto& z = zones[i];
            EXPECT_EQ(FindComponent(z, "AudioMoodZone")->value("zoneAudioMood", -1),
                      static_cast<int>(c.zones[i][0]));
            // Only the player's colliders count, so the zone lies on the layer only the player reaches,
            // and spans the chunk's width over its rows; the template's circle is not kept.
            EXPECT_EQ(z.value("layer", -1), 11);
            EXPECT_EQ(FindComponent(z, "CircleCollider2D"), nullptr);
            const auto* box = FindComponent(z, "BoxCollider2D");
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->value("isTrigger", false));
            EXPECT_NEAR((*box)["size"][0].get<float>(), kSize, 1e-3);
            EXPECT_NEAR((*box)["size"][1].get<float>(), c.zones[i][1], 1e-3);
            EXPECT_NEAR(z["position"][0].get<float>(), 0.0f, 1e-3);
            EXPECT_NEAR(z["position"][1].get<float>(), c.zones[i][2], 1e-3);
        }
        // A mirrored use of the layout (U15) has the same zones.
        EXPECT_EQ(MoodZones("U15").size(), c.zones.size());
        for (const auto& z : MoodZones("U15"))
            ASSERT_NE(FindComponent(z, "BoxCollider2D"), nullptr) << z.dump();
    }
}

TEST_F(ChunkGenerator, AMoodWithoutItsTemplateIsRefused) {
    WriteChunks("mood: danger\n");
    // The test's own templates: every real one but the danger zone's.
    fs::remove(ContentDir() / "templates");
    for (const auto& f : fs::directory_iterator(RealContent() / "templates"))
        if (f.path().filename() != "AudioMoodZone_Danger.json")
            WriteContent(fs::path("templates") / f.path().filename(), ReadText(f.path()));
    EXPECT_NE(Generate(), 0);
    EXPECT_NE(errors.find("AudioMoodZone_Danger.json:0: cannot be read"), std::string::npos) << errors;
}

}  // namespace
