// chunkgen: turns the chunk layouts of content/chunks into the chunk scenes, and checks them.
//
//   chunkgen generate CONTENT_DIR SCENES_DIR   checks the layouts, then writes one scene per chunk
//   chunkgen check CONTENT_DIR SCENES_DIR      checks the layouts and the scenes written from them
//
// Run by the build (generate) and by the tests (check). Problems are printed as "file:line: message";
// the exit code is 1 when there is any.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ElementCheck.h"
#include "Layout.h"
#include "SceneWriter.h"
#include "SpawnDataCheck.h"
#include "Style.h"
#include "Validator.h"

namespace fs = std::filesystem;
using namespace chunkgen;

namespace {

int Report(const std::vector<Problem>& problems) {
    for (const Problem& p : problems) std::fprintf(stderr, "%s\n", p.Text().c_str());
    if (!problems.empty()) std::fprintf(stderr, "chunkgen: %zu problem(s)\n", problems.size());
    return problems.empty() ? 0 : 1;
}

bool ReadJsonFile(const fs::path& path, nlohmann::json& out, std::vector<Problem>& problems) {
    std::ifstream in(path);
    if (!in) {
        problems.push_back({{path.string(), 0}, "cannot be read"});
        return false;
    }
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        problems.push_back({{path.string(), 0}, "is not valid JSON"});
        return false;
    }
    return true;
}

// The layout as a scene uses it.
Layout LayoutFor(const ChunkContent& content, const SceneEntry& e) {
    const Layout& l = content.layouts.at(e.layout);
    return e.flip ? l.Flipped() : l;
}

bool CheckContent(const fs::path& contentDir, ChunkContent& content, MoodTemplates& moodTemplates,
                  std::vector<Problem>& problems) {
    if (!ReadChunkContent((contentDir / "chunks").string(), content, problems)) return false;
    CheckSceneList(content, problems);
    // A layout is checked once per way it is used (mirrored or not, as a start chunk or not), so that
    // one fault in it is reported once.
    std::set<std::string> checked;
    for (const SceneEntry& e : content.scenes)
        if (content.layouts.count(e.layout) &&
            checked.insert(e.layout + (e.flip ? "|flip" : "|") + (SceneKind(e.scene) == 'S' ? "|start" : ""))
                .second)
            CheckLayout(e, LayoutFor(content, e), problems);
    nlohmann::json ret, layers;
    fs::path retFile = contentDir / "templates" / "ReturnConnector.json",
             layersFile = contentDir / "physics" / "layers.json";
    if (ReadJsonFile(retFile, ret, problems) && ReadJsonFile(layersFile, layers, problems))
        CheckSharedContent(ret, retFile.string(), layers, layersFile.string(), problems);
    nlohmann::json hole;
    fs::path holeFile = contentDir / "templates" / "ExitHole.json";
    if (ReadJsonFile(holeFile, hole, problems)) CheckExitHoleTemplate(hole, holeFile.string(), problems);
    CheckTikiTemplates((contentDir / "templates").string(),
                       (contentDir / "Localization" / "English.txt").string(), problems);
    // The templates of the moods the layouts use.
    for (const auto& [name, layout] : content.layouts)
        for (const MoodZone& z : layout.moods) {
            if (moodTemplates.count(z.mood)) continue;
            fs::path file = contentDir / "templates" / (MoodTemplate(z.mood) + ".json");
            nlohmann::json t;
            if (ReadJsonFile(file, t, problems) && CheckMoodTemplate(t, file.string(), problems))
                moodTemplates.emplace(z.mood, std::move(t));
        }
    // The templates the layouts place, and the looks of the teleports' swirls and drop points.
    for (const auto& [name, layout] : content.layouts) {
        if (!layout.teleports.empty())
            for (const char* t : {"TeleportMouth", "TeleportArrival"})
                if (!fs::exists(contentDir / "templates" / (std::string(t) + ".json")))
                    problems.push_back(
                        {layout.teleports[0].place,
                         "a teleport needs the template '" + std::string(t) + "' (content/templates)"});
        for (const Placement& p : layout.placements) {
            for (const std::string& t : p.templates)
                if (!fs::exists(contentDir / "templates" / (t + ".json")))
                    problems.push_back(
                        {p.place, "placement " + std::string(1, p.letter) + " names the template '" + t +
                                      "', which does not exist (content/templates/" + t + ".json)"});
            CheckPlacedTemplates(contentDir / "templates", p, problems);
        }
    }
    return problems.empty();
}

int Generate(const fs::path& contentDir, const fs::path& scenesDir) {
    ChunkContent content;
    MoodTemplates moodTemplates;
    std::vector<Problem> problems;
    if (!CheckContent(contentDir, content, moodTemplates, problems)) return Report(problems);
    std::error_code ec;
    fs::create_directories(scenesDir, ec);
    for (const SceneEntry& e : content.scenes) {
        nlohmann::ordered_json scene =
            BuildScene(e, LayoutFor(content, e), *FindBiomeStyle(e.biome), moodTemplates);
        std::string text = scene.dump();
        // A scene whose spawn data the game could not place is refused before it is written.
        CheckSpawnData(e, nlohmann::json::parse(text), contentDir / "templates", problems);
        if (!problems.empty()) return Report(problems);
        fs::path file = scenesDir / (e.scene + ".json");
        // Unchanged scenes keep their files, so nothing downstream rebuilds for them.
        std::ifstream old(file, std::ios::binary);
        std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (previous == text) continue;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            problems.push_back({{file.string(), 0}, "cannot be written"});
            return Report(problems);
        }
    }
    std::ofstream(scenesDir / "chunks.stamp") << content.scenes.size() << " chunk scenes\n";
    std::printf("chunkgen: %zu chunk scenes in %s\n", content.scenes.size(), scenesDir.string().c_str());
    return 0;
}

int Check(const fs::path& contentDir, const fs::path& scenesDir) {
    ChunkContent content;
    MoodTemplates moodTemplates;
    std::vector<Problem> problems;
    CheckContent(contentDir, content, moodTemplates, problems);
    for (const SceneEntry& e : content.scenes) {
        nlohmann::json scene;
        if (!ReadJsonFile(scenesDir / (e.scene + ".json"), scene, problems)) continue;
        CheckScene(e, scene, problems);
        CheckSpawnData(e, scene, contentDir / "templates", problems);
    }
    if (problems.empty()) std::printf("chunkgen: %zu chunk scenes are sound\n", content.scenes.size());
    return Report(problems);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "generate" && std::string(argv[1]) != "check")) {
        std::fprintf(stderr, "usage: chunkgen generate|check CONTENT_DIR SCENES_DIR\n");
        return 2;
    }
    return std::string(argv[1]) == "generate" ? Generate(argv[2], argv[3]) : Check(argv[2], argv[3]);
}
