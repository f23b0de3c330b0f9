// scenevariant GAME_SCENE OUT TEMPLATE: writes the game scene with the template's object added and the
// hub's start chunk switched off. The build makes the open-water test scene this way, so that it always
// holds whatever the game scene holds and never goes stale beside it.
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: scenevariant GAME_SCENE OUT TEMPLATE\n");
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
    std::string text = scene.dump(1);
    std::ifstream old(argv[2], std::ios::binary);
    std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous == text) return 0;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
