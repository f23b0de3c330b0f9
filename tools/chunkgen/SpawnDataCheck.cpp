/*
 * Reads the spawn data back out of a built scene's JSON and adds a Problem for each name or value
 * the spawner could not use. CheckSpawnData searches the first root object for its Chunk
 * component, then passes that component's lists to a single Checker. The Checker holds the problem
 * list and the names already found missing, so both carry over from the base group to the door
 * pieces and varying areas. Absent lists read as empty and pass without a report.
 */
#include "SpawnDataCheck.h"

#include <set>
#include <string>

#include "game/Services/Data/Biome.h"

namespace chunkgen {

namespace {

// Points into `o` itself (value() would hand back copies).
const nlohmann::json* FindChunk(const nlohmann::json& o) {
    // Depth first, an object's own components before its children, so the Chunk on the outer
    // object wins over one nested deeper. The pointer is good only while the scene's JSON lives
    // unchanged.
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
        for (const auto& c : *comps)
            if (c.value("type", "") == "Chunk") return &c;
    if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
        for (const auto& child : *kids)
            if (const nlohmann::json* found = FindChunk(child)) return found;
    return nullptr;
}

bool IsBiome(const nlohmann::json& value) {
    // A point without a Biome arrives here as null and is turned away before the integer is read.
    if (!value.is_number_integer()) return false;
    auto biome = static_cast<Deeplume::WorldGeneration::Biome>(value.get<int>());
    return Deeplume::IsKnownEnumValue(Deeplume::WorldGeneration::BiomeMembers, biome);
}

struct Checker {
    const SceneEntry& entry;
    const std::filesystem::path& templatesDir;
    std::vector<Problem>& problems;
    // Template names already reported for this scene; one used by twenty points gives one problem.
    std::set<std::string> missingReported;

    void Report(const std::string& m) {
        problems.push_back({entry.place, "scene " + entry.scene + ": " + m});
    }

    // An empty name is reported at each use, but a missing file only at the first, so `what` names
    // the kind of element that met it first.
    void Template(const std::string& name, const char* what) {
        if (name.empty()) return Report(std::string("a ") + what + " names no template");
        if (std::filesystem::exists(templatesDir / (name + ".json"))) return;
        if (missingReported.insert(name).second)
            Report(std::string("the ") + what + " template '" + name +
                   "' does not exist (content/templates/" + name + ".json); no pool can spawn it");
    }

    void Group(const nlohmann::json& g, const std::string& where) {
        for (const auto& r : g.value("FixedElements", nlohmann::json::array()))
            Template(r.value("name", ""), "fixed element");
        for (const auto& r : g.value("Boulders", nlohmann::json::array()))
            Template(r.value("name", ""), "boulder");
        for (const char* list :
             {"MotileWildlifeSpawnpoints", "SessileWildlifeSpawnpoints", "SmallSessileWildlifeSpawnpoints"})
            for (const auto& p : g.value(list, nlohmann::json::array()))
                if (!IsBiome(p.value("Biome", nlohmann::json())))
                    Report(std::string("a wildlife point of ") + where + " (" + list +
                           ") names no biome of the game: " + p.value("Biome", nlohmann::json()).dump());
    }
};

}  // namespace

void CheckSpawnData(const SceneEntry& entry, const nlohmann::json& scene,
                    const std::filesystem::path& templatesDir, std::vector<Problem>& problems) {
    Checker check{entry, templatesDir, problems, {}};
    auto objects = scene.find("objects");
    // Only the first root object is searched; a scene with no objects gives null and ends the
    // check below.
    const nlohmann::json* chunk = objects == scene.end() || !objects->is_array() || objects->empty()
                                      ? nullptr
                                      : FindChunk((*objects)[0]);
    if (!chunk) return;  // the scene check reports a chunk without its component
    for (const char* name : kSpawnerTemplates) check.Template(name, "spawner's");
    check.Group(chunk->value("spawnpoints", nlohmann::json::object()), "the base group");
    for (const auto& door : chunk->value("doorElements", nlohmann::json::array()))
        check.Template(door.value("name", ""), "door piece");
    int index = 0;
    for (const auto& area : chunk->value("varyingAreas", nlohmann::json::array())) {
        // Raised before use, so areas are counted from 1 in the messages.
        std::string where = "varying area " + std::to_string(++index);
        const auto& variants = area.value("areaVariants", nlohmann::json::array());
        if (variants.empty()) check.Report(where + " has no variant, so it would add nothing");
        for (const auto& v : variants) {
            int min = v.value("minDifficulty", 0), max = v.value("maxDifficulty", 0);
            // Bounds matter only under useDifficulty. 3 to 8 passes and so does 3 to 0, while 5 to
            // 5, 8 to 3 and any negative bound are reported.
            if (v.value("useDifficulty", false) && (min < 0 || max < 0 || (max != 0 && max <= min)))
                check.Report(where + " has a variant for difficulties " + std::to_string(min) + " to " +
                             std::to_string(max) + ", which never qualifies");
            check.Group(v.value("spawnableGroup", nlohmann::json::object()), where);
        }
    }
}

}  // namespace chunkgen
