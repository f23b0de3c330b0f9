// Every component type that the shipped scenes and templates name is registered by the start-up lists, so
// that a component left out of game/GameTypes.cpp fails here rather than at the first spawn in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace fs = std::filesystem;

namespace {

void CollectTypes(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto c = j.find("components"); c != j.end() && c->is_array())
            for (const auto& comp : *c)
                if (comp.is_object() && comp.contains("type") && comp["type"].is_string())
                    out.insert(comp["type"].get<std::string>());
        for (const auto& [k, v] : j.items()) CollectTypes(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectTypes(v, out);
    }
}

TEST(RegisteredTypes, EveryComponentNamedByContentIsRegistered) {
    int files = 0;
    for (const char* folder : {"scenes", "templates", "chunks"}) {
        fs::path dir = fs::path(DEEPLUME_CONTENT_DIR) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << e.path();
            std::set<std::string> types;
            CollectTypes(j, types);
            for (const auto& t : types)
                EXPECT_NE(engine::TypeRegistry::Find(t), nullptr) << t << " named in " << e.path();
            ++files;
        }
    }
    EXPECT_GT(files, 3) << "the content folders were not found";
}

}  // namespace
