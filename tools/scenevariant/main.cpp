// scenevariant GAME_SCENE OUT TEMPLATE [--debug]: writes the game scene with the template's object added and
// the hub's start chunk switched off; with --debug the play manager's debug switch is on in it (the
// developers' scene of the debug menu). The build makes the open-water and debug test scenes this way, so
// that they always hold whatever the game scene holds and never go stale beside it.
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
    const bool debug = argc == 5 && std::string(argv[4]) == "--debug";
    if (argc != 4 && !debug) {
        std::fprintf(stderr, "usage: scenevariant GAME_SCENE OUT TEMPLATE [--debug]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects") || !scene["objects"].is_array()) {
        std::fprintf(stderr, "scenevariant: %s is not a scene\n", argv[1]);
        return 1;
    }
    bool hub = false;
    for (auto& object : scene["objects"])
        if (object.contains("components"))
            for (auto& c : object["components"])
                if (c.value("type", "") == "GameManager") {
                    c["loadStartChunk"] = false;
                    hub = true;
                }
    if (!hub) {
        std::fprintf(stderr, "scenevariant: %s has no GameManager\n", argv[1]);
        return 1;
    }
    scene["objects"].push_back({{"template", argv[3]}, {"name", argv[3]}});
    // First, so that the hub finds it when it asks for the play manager.
    if (debug) {
        nlohmann::ordered_json ombrel = nlohmann::ordered_json::object();
        ombrel["name"] = "Ombrel";
        ombrel["components"] = nlohmann::ordered_json::array();
        ombrel["components"].push_back({{"type", "Ombrel"}, {"debugMode", true}});
        scene["objects"].insert(scene["objects"].begin(), ombrel);
    }
    std::string text = scene.dump(1);
    std::ifstream old(argv[2], std::ios::binary);
    std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous == text) return 0;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
