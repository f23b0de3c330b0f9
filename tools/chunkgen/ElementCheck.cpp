/*
 * Checks the JSON templates that a placement uses and appends readable problems to the caller's
 * list. From each placed template the check follows the templates held inside it, and tests every
 * component against rules for its type: references, probabilities, difficulty windows and names of
 * other templates. A template is read in two passes, ids first and components second. Findings do
 * not stop the check, so one run can report many problems.
 */
#include "ElementCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

namespace chunkgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The pool names a Spawner may use. The comparison is exact, including case, so a new pool has to
// be added here or its spawners are reported.
const char* const kPools[] = {"Effects", "FixedElements", "LooseElements", "Wildlife", "System"};

// Holds references to the caller's data, so it must not outlive the call that made it. The set of
// visited templates belongs to one placement.
struct Checker {
    const fs::path& dir;
    const Placement& placement;
    std::vector<Problem>& problems;
    // Templates already checked for this placement. Another placement starts with an empty set, so
    // a shared template is reported again under that placement's letter.
    std::set<std::string> visited;

    // Builds one line naming placement and file. For letter A and template Weed it reads
    // "placement A: Weed.json: is not a template".
    void Report(const std::string& file, const std::string& message) {
        problems.push_back({placement.place, "placement " + std::string(1, placement.letter) + ": " + file +
                                                 ".json: " + message});
    }

    bool TemplateExists(const std::string& name) const {
        // The empty name is refused first; otherwise a missing name would be looked up as a file
        // called ".json".
        return !name.empty() && fs::exists(dir / (name + ".json"));
    }

    void Template(const std::string& name) {
        // The name is entered before the file is read, so templates that hold each other end the
        // recursion: A, then B, then A again returns here.
        if (!visited.insert(name).second) return;
        std::ifstream in(dir / (name + ".json"));
        // With exceptions switched off, broken JSON and an unreadable file both come back as a
        // discarded value, which the next line reports.
        json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("objects")) return Report(name, "is not a template");
        std::set<int> ids;
        // All ids are gathered before any component is checked, because a reference may point to
        // an object further down the file. The set covers this file alone, so an id inside a held
        // template does not count. A std::function is used so that the lambda can call itself.
        std::function<void(const json&)> collect = [&](const json& o) {
            if (o.contains("id") && o["id"].is_number_integer()) ids.insert(o["id"].get<int>());
            for (const auto& c : o.value("children", json::array())) collect(c);
        };
        for (const auto& o : doc["objects"]) collect(o);
        std::function<void(const json&)> walk = [&](const json& o) {
            if (o.contains("template") && o["template"].is_string()) {
                std::string held = o["template"];
                // A missing held template is reported against the file that holds it, which is
                // where the name has to be corrected. An existing one is checked in full, under
                // its own name.
                if (!TemplateExists(held))
                    Report(name, "holds the template '" + held + "', which does not exist");
                else
                    Template(held);
            }
            for (const auto& c : o.value("components", json::array())) Component(name, c, ids);
            for (const auto& c : o.value("children", json::array())) walk(c);
        };
        for (const auto& o : doc["objects"]) walk(o);
    }

    // Accepts only an object of the form {"ref": 7} whose integer is among the template's ids. A
    // missing field arrives as null and fails the first test, so callers need no check for
    // absence.
    void Ref(const std::string& file, const std::set<int>& ids, const json& r, const std::string& what) {
        if (!r.is_object() || !r.contains("ref") || !r["ref"].is_number_integer() ||
            !ids.count(r["ref"].get<int>()))
            Report(file, what + " refers to no object of the template");
    }

    void Chance(const std::string& file, const json& c, const char* field) {
        if (!c.contains(field)) return;
        // A value that is not a number becomes -1 and so fails the range test with the same
        // message. An absent field has already been accepted above; 0 and 1 themselves are valid.
        double v = c[field].is_number() ? c[field].get<double>() : -1.0;
        if (v < 0.0 || v > 1.0) Report(file, std::string(field) + " must lie between 0 and 1");
    }

    // Inclusive windows: a maximum of 0 or below is none; a maximum under the minimum holds nothing.
    void Window(const std::string& file, int min, int max, const std::string& what) {
        if (min < 0) Report(file, what + " starts below difficulty 0");
        // From 10 to 4 is reported, 10 to 10 passes as a single difficulty, and 10 to 0 is open
        // upward.
        if (max > 0 && max < min)
            Report(file, what + " ends (" + std::to_string(max) + ") before it starts (" +
                             std::to_string(min) + "): it is never shown");
    }

    // Picks the rules by the component's type; a type without a branch passes unreported. An
    // absent field takes the default given to value() and is then checked like a written one.
    void Component(const std::string& file, const json& c, const std::set<int>& ids) {
        const std::string type = c.value("type", "");
        if (type == "Randomizer") {
            // value() returns a copy, and binding it to a const reference keeps that copy alive
            // for the whole branch.
            const auto& variants = c.value("variants", json::array());
            if (variants.empty()) Report(file, "a Randomizer without variants shows nothing");
            for (size_t i = 0; i < variants.size(); ++i) {
                // Numbered from 1 in messages, while the array index starts at 0.
                std::string what = "variant " + std::to_string(i + 1);
                Ref(file, ids, variants[i].value("variant", json()), what);
                Window(file, variants[i].value("minDifficulty", 0), variants[i].value("maxDifficulty", 0),
                       what);
            }
        } else if (type == "SetRandomizer") {
            const auto& sets = c.value("sets", json::array());
            const auto& pairs = c.value("setDifficulties", json::array());
            if (sets.size() != pairs.size())
                Report(file, "a SetRandomizer needs one difficulty pair per set");
            for (const auto& s : sets) Ref(file, ids, s, "a set");
            for (size_t i = 0; i < pairs.size(); ++i) {
                // The shape is tested before the numbers are read: indexing past the end of a
                // const JSON array is undefined, so the continue is needed.
                if (!pairs[i].is_array() || pairs[i].size() != 2) {
                    Report(file, "difficulty pair " + std::to_string(i + 1) + " is not two numbers");
                    continue;
                }
                double x = pairs[i][0].get<double>(), y = pairs[i][1].get<double>();
                if (y > 0 && y < x)
                    Report(file, "difficulty pair " + std::to_string(i + 1) + " holds nothing");
            }
        } else if (type == "Rarity") {
            Ref(file, ids, c.value("targetObject", json()), "the Rarity's target");
            Chance(file, c, "rarity");
            int min = c.value("minDifficulty", 0), max = c.value("maxDifficulty", 0);
            // The game reads a window that ends before it starts as no window at all: never meant so.
            if (max > 0 && min >= max) Report(file, "the Rarity's window ends before it starts");
        } else if (type == "Obstacle") {
            const auto& obstacles = c.value("obstacles", json::array());
            if (obstacles.empty()) Report(file, "an Obstacle needs at least one obstacle");
            for (const auto& o : obstacles) Ref(file, ids, o, "an obstacle");
            Chance(file, c, "rarity");
            // The angles matter only when the restriction is on. Absent ones default to the full
            // circle, and equal bounds pass.
            if (c.value("restrictAngle", false)) {
                double lo = c.value("minAngle", 0.0), hi = c.value("maxAngle", 360.0);
                if (lo < 0 || hi > 360 || lo > hi)
                    Report(file, "the Obstacle's angles must run from 0 to 360 upward");
            }
        } else if (type == "MeshVariant") {
            const auto& meshes = c.value("meshVariants", json::array());
            double total = 0;
            for (const auto& m : meshes) {
                // An absent weight counts as 1. A negative one is reported by itself, because the
                // sum could hide it: -1 and 2 still total 1.
                double w = m.value("weight", 1.0);
                if (w < 0) Report(file, "a mesh variant's weight is below 0");
                total += w;
                if (m.value("mesh", json::array()).size() < 3)
                    Report(file, "a mesh variant has fewer than 3 points");
            }
            // Weights that are all 0 leave nothing to choose from, just like an empty list.
            if (meshes.empty() || total <= 0) Report(file, "a MeshVariant needs a mesh of some weight");
        } else if (type == "Spawner") {
            std::string pool = c.value("poolName", "LooseElements");
            if (std::find(std::begin(kPools), std::end(kPools), pool) == std::end(kPools))
                Report(file, "the Spawner's pool '" + pool + "' is none of the game's");
            // Only the existence of the spawned template is checked. Unlike a held template, it is
            // not opened and followed from here.
            if (!TemplateExists(c.value("templateName", "")))
                Report(file, "the Spawner's template '" + c.value("templateName", "") + "' does not exist");
            Chance(file, c, "rarity");
            if (c.value("checkDifficulty", false))
                Window(file, c.value("minDifficulty", 0), c.value("maxDifficulty", 0),
                       "the Spawner's window");
        } else if (type == "BoulderSpawner" || type == "BubbleSpawner") {
            for (const auto& s : c.value("spawnPoints", json::array())) Ref(file, ids, s, "a spawn point");
            Chance(file, c, "crystalRarity");
        } else if (type == "DecorationSpawner" || type == "GiantAnemoneSpawner") {
            Chance(file, c, "probability");
        } else if (type == "SpecialBotanicaSpawner") {
            Chance(file, c, "probability");
            // is_string is tested before get, which would throw for another type. An entry that is
            // not a string is printed as raw JSON, so the message still shows what was written.
            for (const auto& s : c.value("spawnables", json::array()))
                if (!s.is_string() || !TemplateExists(s.get<std::string>()))
                    Report(file, "the plant '" + (s.is_string() ? s.get<std::string>() : s.dump()) +
                                     "' does not exist");
        } else if (type == "WaterCurrent") {
            // The stream is required only for a current that checks for obstruction; without that
            // flag it may be absent.
            if (c.value("checkObstruction", false))
                Ref(file, ids, c.value("streamParticles", json()),
                    "a current that a boulder can choke: its stream");
        } else if (type == "Damager") {
            if (c.value("spawnEffect", false) && !TemplateExists(c.value("effectName", "")))
                Report(file, "the Damager's effect '" + c.value("effectName", "") + "' does not exist");
        } else if (type == "ThresholdTrigger") {
            // An absent threshold counts as 1 and passes, so only a written 0 or a negative value
            // is reported.
            if (c.value("threshold", 1) < 1)
                Report(file, "a ThresholdTrigger needs a threshold of 1 or more");
        }
    }
};

}  // namespace

// Appends to problems without clearing it, so results of several placements can be gathered in one
// list.
void CheckPlacedTemplates(const fs::path& templatesDir, const Placement& placement,
                          std::vector<Problem>& problems) {
    Checker checker{templatesDir, placement, problems, {}};
    // A placed name without a file is passed over here and adds no problem. Without the test,
    // Template would report it as not being a template.
    for (const std::string& t : placement.templates)
        if (fs::exists(templatesDir / (t + ".json"))) checker.Template(t);
}

}  // namespace chunkgen
