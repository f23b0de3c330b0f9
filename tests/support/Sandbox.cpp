/*
 * Gives each test a temporary folder, removed again when the test ends. The constructor makes the
 * root with the data folder in it, then points the application and the preferences there; the
 * destructor undoes this in reverse. Own content is built beside the data folder from symbolic
 * links into the real content, and writing refuses to follow them.
 */
#include "tests/support/Sandbox.h"

#include <stdlib.h>

#include <cctype>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {
// Mirrors folders as real ones and links only the files, so a file added later lands in the test's
// tree. A link that already exists makes create_symlink throw, so a folder can be linked only
// once.
void LinkEach(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
        if (e.is_directory())
            LinkEach(e.path(), to / e.path().filename());
        else
            fs::create_symlink(e.path(), to / e.path().filename());
    }
}
}  // namespace

fs::path Sandbox::RealContent() {
    return DEEPLUME_CONTENT_DIR;
}

Sandbox::Sandbox() {
    engine::EngineContext::Reset();
    std::string name = "sandbox";
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        name = test->test_suite_name();
    // Parameterised suites have a slash in their name, which would otherwise split the path.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    std::string tmpl = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so tmpl holds the final path afterwards.
    if (!mkdtemp(tmpl.data())) {
        ADD_FAILURE() << "cannot make a folder in " << fs::temp_directory_path();
        return;
    }
    root_ = tmpl;
    dir = root_ / "data";
    fs::create_directories(dir);
    oldDataPath_ = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.string());
    EXPECT_TRUE(engine::PlayerPrefs::Open(dir.string()));
}

Sandbox::~Sandbox() {
    EXPECT_EQ(engine::World::Current(), nullptr) << "a World outlived the test's sandbox";
    engine::PlayerPrefs::Close();
    engine::Application::SetPersistentDataPath(oldDataPath_);
    engine::EngineContext::Reset();
    std::error_code ec;
    // The error code keeps a failed clean-up from throwing out of a destructor. remove_all deletes
    // links without following them.
    if (!root_.empty()) fs::remove_all(root_, ec);
}

void Sandbox::UseOwnContent(std::initializer_list<std::string_view> linked) {
    fs::create_directories(ContentDir());
    for (std::string_view part : linked) {
        fs::path target = ContentDir() / part;
        fs::create_directories(target.parent_path());
        fs::create_symlink(RealContent() / part, target);
    }
    engine::Resources::SetContentRoot(ContentDir());
    engine::Resources::SetGeneratedRoot({});  // the test's own content only: no generated chunk scenes
}

void Sandbox::LinkContentFiles(std::string_view folder) {
    LinkEach(RealContent() / folder, ContentDir() / folder);
}

void Sandbox::WriteContent(const fs::path& relative, std::string_view text) const {
    fs::path p = ContentDir() / relative;
    fs::create_directories(p.parent_path());
    // A linked folder or file of the real content is never written through.
    auto inside = fs::weakly_canonical(p.parent_path()).string();
    // Both sides are resolved because a linked parent then shows its real location, which lacks
    // the content folder's prefix.
    if (inside.rfind(fs::weakly_canonical(ContentDir()).string(), 0) != 0) {
        ADD_FAILURE() << relative << " is in a folder linked from the real content";
        return;
    }
    // Opening a link for writing would truncate the real file behind it, so the link goes first.
    if (fs::is_symlink(p)) fs::remove(p);
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace testsupport
