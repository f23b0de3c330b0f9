#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Services/Data/GameDatabase.h"

namespace fs = std::filesystem;

namespace {

// A content root of its own holding a copy of the real database, restored afterwards.
class GameDatabaseFiles : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot = engine::Resources::ContentRoot();
        root = fs::temp_directory_path() / (std::string("deeplume-db-") +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Refill();
        engine::Resources::SetContentRoot(root);
    }
    void TearDown() override {
        engine::Resources::SetContentRoot(savedRoot);
        fs::remove_all(root);
    }
    void Refill() {
        fs::remove_all(root);
        fs::create_directories(root / "database");
        for (std::string_view name : GameDatabase::ContentFiles)
            fs::copy_file(savedRoot / "database" / name, root / "database" / name);
    }
    void Write(const char* name, const std::string& text) { std::ofstream(root / "database" / name) << text; }

    fs::path savedRoot, root;
};

}  // namespace

TEST_F(GameDatabaseFiles, LoadsFromTheContentFolder) {
    GameDatabase db;
    EXPECT_TRUE(db.LoadFromContent());
    EXPECT_FALSE(db.Lifeforms().empty());
}

TEST_F(GameDatabaseFiles, AMissingOrDamagedFileIsRefusedByName) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;  // nullptr: the file is removed
        const char* expected;
    };
    const Case cases[] = {
        {"missing", "abilities.json", nullptr, "Cannot read database/abilities.json"},
        {"not JSON", "lifeforms.json", "{\"lifeforms\": [", "database/lifeforms.json: it is not valid JSON"},
        {"not an object", "kohatora.json", "[]", "database/kohatora.json: expected a JSON object"},
    };
    for (const auto& c : cases) {
        Refill();
        if (c.text)
            Write(c.file, c.text);
        else
            fs::remove(root / "database" / c.file);
        engine::LogCapture log;
        GameDatabase db;
        EXPECT_FALSE(db.LoadFromContent()) << c.what;
        EXPECT_FALSE(db.IsLoaded()) << c.what;
        EXPECT_TRUE(log.Contains(c.expected)) << c.what;
    }
}

TEST_F(GameDatabaseFiles, AFolderOutsideTheContentIsRefused) {
    engine::LogCapture log;
    GameDatabase db;
    EXPECT_FALSE(db.LoadFromContent("../database"));
    EXPECT_TRUE(log.Contains("path not allowed"));
}
