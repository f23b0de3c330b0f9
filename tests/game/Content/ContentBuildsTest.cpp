// Every shipped scene and template builds: no unknown field, no value out of its range (absurd particle
// counts, rates or lifetimes), no nesting past the limits. The same checks refuse a file at load; here
// they catch it before anyone plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;

class ContentBuilds : public testsupport::Sandbox {};

TEST_F(ContentBuilds, EverySceneAndTemplateBuildsWithoutAnError) {
    int files = 0;
    for (const char* folder : {"scenes", "templates"}) {
        const fs::path dir = fs::path(DEEPLUME_CONTENT_DIR) / folder;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.path().extension() != ".json") continue;
            const std::string relative = fs::relative(e.path(), DEEPLUME_CONTENT_DIR).string();
            SCOPED_TRACE(relative);
            nlohmann::json doc;
            std::string error;
            ASSERT_TRUE(engine::Resources::ReadJson(relative, doc, &error)) << error;
            engine::LogCapture log;
            engine::World world;
            std::vector<engine::SceneObject*> roots;
            // Built without activation: the objects' own start-up (loading services, the database) is
            // not what this checks.
            EXPECT_TRUE(engine::SceneLoader::Build(world, doc, relative, 0, nullptr, roots, false));
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
            ++files;
        }
    }
    EXPECT_GT(files, 5) << "the content folders were not found";
}
