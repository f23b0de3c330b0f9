/*
 * Exercises the preference store on real files, from typed round trips to damaged files, failed
 * writes and a process killed while saving. The store is static, so the fixture opens it on a
 * fresh folder before a test and closes it after; a test that plants its own file closes the store
 * first and then opens it on that file. Values live in preferences.json. A file that cannot be
 * used is moved to a "damaged" name beside it, and one with values of the wrong kind is kept under
 * a "mistyped" name, which is how tests find the original. Log captures show what was reported and
 * how often.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/KillDuringSaves.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// Binary mode keeps the bytes as they are, so damaged content can be compared exactly. A file that
// cannot be opened reads as empty text.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content, so nothing of a longer earlier file is left behind.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// rfind with position 0 is a prefix test; the rest of the name differs from file to file. The
// order is that of the directory, which is unspecified, so callers must not rely on it.
std::vector<fs::path> DamagedFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("preferences.damaged-", 0) == 0) out.push_back(e.path());
    return out;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name into this array, so it has to be a writable buffer and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/prefs-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    // Makes the reads that follow come from the file instead of from memory. Callers save first
    // what they expect to find again.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    }
    fs::path file() const { return dir / "preferences.json"; }

    fs::path dir;
};

TEST_F(PlayerPrefsTest, EveryTypeSurvivesSaveAndReload) {
    const std::vector<int> ints = {
        0, 1, -1, 999, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Picked to strain the conversion to text: 0.1 has no exact binary form, others need
    // exponents, and the last two are the edges of the range. They are compared exactly later, so
    // the file must hold enough digits to give back the same float.
    const std::vector<float> floats = {0.0f,
                                       1.0f,
                                       0.1f,
                                       -2.5e-8f,
                                       1e20f,
                                       0.75f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min()};
    // Covers characters that JSON must escape, UTF-8 beyond ASCII, a long text, and a text that is
    // itself JSON and must come back as a string, not as an object.
    const std::vector<std::string> strings = {"",
                                              "plain",
                                              "quote \" backslash \\ newline \n tab \t",
                                              "\xC3\xA9toiles \xE6\xB5\xB7",
                                              std::string(100000, 'x'),
                                              R"({"Version":120,"Highscore":3})"};
    for (size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);
    PlayerPrefs::SetBool("yes", true);
    PlayerPrefs::SetBool("no", false);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    Reopen();

    // The defaults passed here and below differ from the stored values, so a lost key fails
    // instead of matching by luck.
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetFloat("f" + std::to_string(i), 7.0f), floats[i]) << "float " << i;
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "?"), strings[i]) << "string " << i;
    EXPECT_TRUE(PlayerPrefs::GetBool("yes", false));
    EXPECT_FALSE(PlayerPrefs::GetBool("no", true));

    // A value that holds no number of the type asked gives the default, and the key still exists.
    EXPECT_EQ(PlayerPrefs::GetInt("f2", 42), 42);
    // s1 holds "plain", yes holds a bool and i1 holds the int 1. Even that 1 does not read as
    // true.
    EXPECT_EQ(PlayerPrefs::GetFloat("s1", 4.5f), 4.5f);
    EXPECT_EQ(PlayerPrefs::GetString("yes", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::GetBool("i1", false));
    EXPECT_TRUE(PlayerPrefs::HasKey("f1"));

    PlayerPrefs::DeleteKey("i1");
    EXPECT_FALSE(PlayerPrefs::HasKey("i1"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // The deletion has to reach the disk as well as memory, and must leave the neighbour i2 alone.
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("i1"));
    EXPECT_TRUE(PlayerPrefs::HasKey("i2"));
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("i2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("yes"));
}

TEST_F(PlayerPrefsTest, FileKindsFollowTheTypes) {
    // The same 1 is stored as a float, an int and a text, so that the kind in the file is all that
    // tells them apart.
    PlayerPrefs::SetFloat("whole", 1.0f);
    PlayerPrefs::SetFloat("tenth", 0.1f);
    PlayerPrefs::SetFloat("huge", 3e30f);
    PlayerPrefs::SetInt("count", 1);
    PlayerPrefs::SetBool("flag", true);
    PlayerPrefs::SetString("name", "1");
    ASSERT_TRUE(PlayerPrefs::Save());

    const std::string text = ReadFile(file());
    nlohmann::json j = nlohmann::json::parse(text);
    ASSERT_TRUE(j.is_object());
    EXPECT_TRUE(j["whole"].is_number_float());
    EXPECT_TRUE(j["tenth"].is_number_float());
    EXPECT_TRUE(j["huge"].is_number_float());
    EXPECT_TRUE(j["count"].is_number_integer());
    EXPECT_TRUE(j["flag"].is_boolean());
    EXPECT_TRUE(j["name"].is_string());
    // Whole floats keep a fraction so that they do not read back as ints; floats use their short form.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"("whole":1\.0[,}])"))) << text;
    // Widened to double, 0.1f would print as 0.10000000149011612, which this pattern rejects.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"("tenth":0\.1[,}])"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"("count":1[,}])"))) << text;
    // The first newline is also the last character, so the file ends with one and holds no other.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "written compactly, on one line";
}

TEST_F(PlayerPrefsTest, NonFiniteFloatIsRefused) {
    // A good value goes in first, so that a refused write can be seen to leave it in place. JSON
    // has no number for NaN or infinity.
    PlayerPrefs::SetFloat("v", 2.0f);
    engine::LogCapture log;
    PlayerPrefs::SetFloat("v", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("v", std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("v"), 2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideAndNeverOverwritten) {
    const std::vector<std::string> damaged = {
        "",                             // an empty file
        "{\"Stars\": 12, \"Pearls\":",  // cut off mid-write
        "\x01\x02garbage\xff",          // not text at all
        "[1, 2, 3]",                    // JSON, but not an object
        "{\"a\": 1} trailing",          // trailing garbage
        // nested far deeper than the store ever writes: every later write of it would recurse as deep
        "{\"Stars\": 12, \"deep\": " + std::string(50000, '[') + std::string(50000, ']') + "}",
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content.substr(0, 60));
        PlayerPrefs::Close();
        // Clears what the previous round set aside, so that the count of one below belongs to this
        // content.
        for (auto& p : DamagedFiles(dir)) fs::remove(p);
        WriteFile(file(), content);

        engine::LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
        // Two of the contents start with a readable Stars entry of 12. Nothing may be taken from a
        // damaged file, so the key is absent.
        EXPECT_FALSE(PlayerPrefs::HasKey("Stars"));
        std::vector<fs::path> aside = DamagedFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].extension(), ".json");
        EXPECT_EQ(ReadFile(aside[0]), content);
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_TRUE(log.Contains(aside[0].filename().string())) << "the log names where the file went";
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);

        // The new save takes the vacated name. It must leave the kept file byte for byte as it
        // was, and the next start must set nothing more aside.
        PlayerPrefs::SetInt("Stars", 3);
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(ReadFile(aside[0]), content);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 3);
        EXPECT_EQ(DamagedFiles(dir).size(), 1u);
    }
}

TEST_F(PlayerPrefsTest, SecondDamagedFileGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        PlayerPrefs::Close();
        // The text differs per round, so a second file that replaced the first would show up as a
        // missing "broken 0".
        WriteFile(file(), "broken " + std::to_string(i));
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    }
    std::vector<fs::path> aside = DamagedFiles(dir);
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"broken 0", "broken 1"}));
}

TEST_F(PlayerPrefsTest, ValuesOfOtherKindsAreKeptAsTheyWere) {
    PlayerPrefs::Close();
    WriteFile(file(),
              R"({"nothing": null, "list": [1, "two"], "big": 5000000000, "small": 3, "far": 1e300})");
    ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    // 5000000000 is above the int maximum of 2147483647, and 1e300 is above the float maximum of
    // about 3.4e38. Both read as the default, yet must be written back unchanged.
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("far", -1.0f), -1.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey("nothing"));
    // Changing one key makes the next save write the file anew, which is when the untouched values
    // could be lost.
    PlayerPrefs::SetInt("small", 4);
    ASSERT_TRUE(PlayerPrefs::Save());

    nlohmann::json j = nlohmann::json::parse(ReadFile(file()));
    EXPECT_TRUE(j["nothing"].is_null());
    EXPECT_EQ(j["list"], nlohmann::json::parse(R"([1, "two"])"));
    EXPECT_EQ(j["big"].get<int64_t>(), 5000000000LL);
    EXPECT_EQ(j["far"].get<double>(), 1e300);
    EXPECT_EQ(j["small"].get<int>(), 4);
    EXPECT_TRUE(DamagedFiles(dir).empty());
}

TEST_F(PlayerPrefsTest, FailedWriteIsReportedAndRetried) {
    PlayerPrefs::SetInt("Stars", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("Stars", 6);

    // Take the folder away under the store: the write cannot happen.
    fs::path moved = dir.string() + "-away";
    fs::rename(dir, moved);
    {
        engine::LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(log.Contains("saving failed"));
        // The change must stay marked: the later Save has no new Set before it and still has to
        // write the 6.
        EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    }
    fs::rename(moved, dir);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file()))["Stars"], 5) << "the old file is intact";
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 6);
}

// A pipe would block the start for ever in open(); a folder cannot be read. Either is moved aside whole.
TEST_F(PlayerPrefsTest, WhatIsNotARegularFileIsSetAsideUnopened) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> kinds = {
        {"folder",
         [](const fs::path& p) {
             // The file inside shows later that the folder was moved with its contents.
             fs::create_directory(p);
             WriteFile(p / "keep", "mine");
         }},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        PlayerPrefs::Close();
        // remove_all and not remove: the folder set aside in the round before is not empty.
        for (auto& p : DamagedFiles(dir)) fs::remove_all(p);
        fs::remove_all(file());
        make(file());
        engine::LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
        EXPECT_TRUE(log.Contains("not a regular file"));
        std::vector<fs::path> aside = DamagedFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        // Converted to std::string to compare text, not addresses. The pipe is not read back, as
        // opening one without a writer would block.
        if (std::string(kind) == "folder") {
            EXPECT_EQ(ReadFile(aside[0] / "keep"), "mine");
        }
        PlayerPrefs::SetInt("Stars", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 1);
    }
}

// Counts kept under another kind by an edited or older file. A number in another form reads as that
// number; anything else reads as the default, but only after the file as read is kept aside.
TEST_F(PlayerPrefsTest, MistypedValuesReadAsTheirNumberOrAreKeptAside) {
    struct Case {
        const char* stored;  // the JSON value of "GP"
        bool asFloat;        // read with GetFloat instead of GetInt
        float expected;      // -1: the default
        bool keptAside;
    };
    // For an int, digits in quotes and whole floats count; a leading space, a fraction, a bool, a
    // word or 1e10, which is too large, do not. For a float, an int or a quoted number counts; a
    // bool or "nan" does not.
    const Case cases[] = {
        {R"("7")", false, 7, false},     {"7.0", false, 7, false},    {R"(" 7")", false, -1, true},
        {"7.5", false, -1, true},        {"true", false, -1, true},   {R"("seven")", false, -1, true},
        {"1e10", false, -1, true},       {R"("5")", false, 5, false}, {"3", true, 3, false},
        {R"("2.5")", true, 2.5f, false}, {"false", true, -1, true},   {R"("nan")", true, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::Close();
        // Empties the whole folder, since DamagedFiles does not match the "mistyped" files of the
        // case before.
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        const std::string original = std::string(R"({"GP": )") + c.stored + R"(, "other": 1})";
        WriteFile(file(), original);
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
        engine::LogCapture log;
        for (int read = 0; read < 3; ++read) {
            float got = c.asFloat ? PlayerPrefs::GetFloat("GP", -1)
                                  : static_cast<float>(PlayerPrefs::GetInt("GP", -1));
            EXPECT_EQ(got, c.expected);
        }
        // After three reads there is one warning where the number could be used, and two where the
        // file was kept aside.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.keptAside ? 2 : 1) << "reported once, not per read";

        std::vector<fs::path> aside;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("preferences.mistyped-", 0) == 0)
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), c.keptAside ? 1u : 0u);
        PlayerPrefs::SetInt("GP", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        if (c.keptAside) {
            EXPECT_EQ(ReadFile(aside[0]), original) << "the replaced value stays on disk";
        }
        // The file itself is sound JSON, so a value of the wrong kind must not have it treated as
        // damaged.
        EXPECT_TRUE(DamagedFiles(dir).empty());
    }
}

TEST_F(PlayerPrefsTest, ASaveTooLargeToReadBackIsRefused) {
    PlayerPrefs::SetInt("Stars", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    // 17 << 20 is 17825792 characters, which takes the saved text past the store's limit.
    PlayerPrefs::SetString("huge", std::string(17u << 20, 'x'));
    engine::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains("over the limit"));
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_LT(fs::file_size(file()), 100u) << "the file on disk is as it was";
    // The refusal does not stick: without the large value the next save goes through.
    PlayerPrefs::DeleteKey("huge");
    EXPECT_TRUE(PlayerPrefs::Save());
}

// Each write has a temporary file of its own: one left over, or a folder under the old fixed name,
// never blocks a save; left-overs of interrupted writes go at the next start.
TEST_F(PlayerPrefsTest, TemporaryFilesNeverBlockASave) {
    fs::create_directory(dir / "preferences.json.tmp");
    WriteFile(dir / "preferences.json.tmp-1-0", "half a write");
    PlayerPrefs::SetInt("Stars", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 2);
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    // The left-over file is gone after the new start, while the folder with the old fixed name is
    // left where it was.
    EXPECT_EQ(names, (std::set<std::string>{"preferences.json", "preferences.json.tmp"}));
}

TEST_F(PlayerPrefsTest, SaveWithoutAStoreFails) {
    PlayerPrefs::Close();
    // Set and Get work on memory without an open store; Save is what needs one.
    PlayerPrefs::SetInt("Stars", 1);
    engine::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 1) << "values are still held in memory";
}

// A child process saves in a loop and is killed at random moments; every time, the file must load and
// hold one complete state written by the child.
TEST_F(PlayerPrefsTest, KillDuringSavesLeavesACompleteState) {
    // Derives the text from the counter: 8 gives 20000 + 1 * 3000 = 23000 times 'i'. Neighbouring
    // counters differ in both length and letter, so a mix of two saves cannot pass for either.
    auto blobFor = [](int c) { return std::string(20000 + (c % 7) * 3000, static_cast<char>('a' + c % 26)); };
    // Closed so that the child opens the store for itself.
    PlayerPrefs::Close();
    std::mt19937 rng(1234);
    int previous = 0;
    int killedWhileRunning = 0;
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(KillDuringSaves(rng, [&](const std::function<void()>& saved) {
            // This runs in the child, where a failed assertion would not reach the parent's test,
            // so exit codes report it: 2 for opening, 3 for saving. _exit skips exit handlers and
            // the flushing of buffers copied from the parent.
            if (!PlayerPrefs::Open(dir.string())) _exit(2);
            // Goes on from the state the last round left on disk, which is what lets the counter
            // rise from round to round.
            int c = PlayerPrefs::GetInt("counter");
            for (;;) {
                ++c;
                PlayerPrefs::SetInt("counter", c);
                PlayerPrefs::SetString("blob", blobFor(c));
                PlayerPrefs::SetFloat("half", c * 0.5f);
                PlayerPrefs::SetBool("odd", (c & 1) != 0);
                if (!PlayerPrefs::Save()) _exit(3);
                // Comes after Save has succeeded. The parent's check that the counter has grown
                // needs at least one finished save a round.
                saved();
            }
        }));
        ++killedWhileRunning;

        engine::LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
        // An interrupted save must look like an ordinary start: no error logged and nothing set
        // aside.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        ASSERT_TRUE(DamagedFiles(dir).empty()) << "round " << round;
        int c = PlayerPrefs::GetInt("counter", 0);
        ASSERT_GT(c, previous) << "each round completes at least one save, and none goes back";
        if (c > 0) {
            // The counter tells which state was loaded, and the other values must be the ones
            // computed from it. A counter from one save beside a blob from another fails here.
            ASSERT_EQ(PlayerPrefs::GetString("blob"), blobFor(c)) << "round " << round;
            ASSERT_EQ(PlayerPrefs::GetFloat("half"), c * 0.5f);
            ASSERT_EQ(PlayerPrefs::GetBool("odd"), (c & 1) != 0);
        }
        previous = c;
        // Closed before the next child opens the same file.
        PlayerPrefs::Close();
    }
    EXPECT_EQ(killedWhileRunning, 40);
    // Leaves the store open for TearDown to close, as after SetUp.
    ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
}

}  // namespace
