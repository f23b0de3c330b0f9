// Any bytes as a scene, and as a template that the scene (or the template itself) may instantiate: the
// loader builds it or refuses it with an error, never crashes, recurses without bound or leaks objects.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

const fs::path& ContentRoot() {
    static const fs::path root = [] {
        // TMPDIR on a memory file system (/dev/shm) spares the disk the store's syncs.
        std::string tmpl = (fs::temp_directory_path() / "fuzz-scene-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        fs::create_directories(fs::path(tmpl) / "templates");
        engine::Log::SetQuiet(true);
        engine::RegisterEngineTypes();
        engine::Resources::SetContentRoot(tmpl);
        return fs::path(tmpl);
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = ContentRoot();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(root / "templates" / "Fuzz.json", std::ios::binary | std::ios::trunc) << text;
    engine::Templates::ClearCache();

    nlohmann::json doc;
    std::string error;
    if (!engine::JsonText::Parse(text, doc, error)) return 0;
    engine::World world;
    std::vector<engine::SceneObject*> roots;
    engine::SceneLoader::Build(world, doc, "scenes/Fuzz.json", 0, nullptr, roots, true);
    world.Step(1.0f / 60.0f);
    return 0;
}
