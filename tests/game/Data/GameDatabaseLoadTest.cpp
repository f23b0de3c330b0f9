/*
 * Loads the database from files on disk, using a private copy of the real ones so that a test can
 * delete or overwrite them freely. Each damaged case must make the load return false, leave the
 * database unloaded and log a message that names the file. A folder path that climbs out of the
 * content folder must be refused as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Services/Data/GameDatabase.h"
#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;

namespace {

// A content folder of its own holding a copy of the real database.
class GameDatabaseFiles : public testsupport::Sandbox {
protected:
    void SetUp() override {
        UseOwnContent();
        Refill();
    }
    // Wiping the folder first brings back files an earlier case removed or overwrote, and
    // copy_file would report an error for a target that already exists. remove_all accepts a
    // missing folder, so the first call works too.
    void Refill() {
        fs::remove_all(ContentDir() / "database");
        fs::create_directories(ContentDir() / "database");
        for (std::string_view name : GameDatabase::ContentFiles)
            fs::copy_file(RealContent() / "database" / name, ContentDir() / "database" / name);
    }
    void Write(const char* name, const std::string& text) { WriteContent(fs::path("database") / name, text); }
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
        // Starts each case from intact files, so the one damaged below is the only cause of the
        // refusal.
        Refill();
        if (c.text)
            Write(c.file, c.text);
        else
            fs::remove(ContentDir() / "database" / c.file);
        // A new capture per case, so a message from an earlier case cannot satisfy the check.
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
