/*
 * Exercises the CSV-driven text table: parsing, lookup by key in the current language, fallbacks,
 * refusal of bad input, and labels that follow a language change. The tests start from one shared
 * table text. All but the last load it into a localization object of their own; the last uses the
 * object held by the UI system, because the label component finds its texts there. Log captures
 * are opened just before the step under test, so the counts cover that step alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "UITestScene.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UILocalization.h"
#include "engine/ui/UILocalize.h"

using namespace engine;

namespace {
// The UTF-8 byte-order mark, the comment, the blank line and the mix of CRLF and LF must all leave
// no trace in the result. The anglerfishinfo record spans two physical lines through a quoted line
// break, and a doubled quote stands for one quote. In the escaped row the data holds a backslash
// and an n, which Get returns as a real line break.
const char* kTable =
    "\xEF\xBB\xBF// lifeforms of the first biome\r\n"
    "KEY,English,French,Russian\r\n"
    "anglerfish,Anglerfish,Baudroie,Удильщик\r\n"
    "\r\n"
    "anglerfishinfo,\"Lures prey, then\nbites.\",\"Attire, puis mord.\",\n"
    "quoted,\"He said \"\"hi\"\"\",Il a dit,\n"
    "escaped,Line one\\nLine two,,\n"
    "  spaced  ,  kept  ,,\n";
}  // namespace

TEST(UILocalizationTest, LooksUpByKeyInTheCurrentLanguage) {
    UILocalization loc;
    ASSERT_TRUE(loc.LoadText(kTable, "test.csv"));
    EXPECT_EQ(loc.knownLanguages(), (std::vector<std::string>{"English", "French", "Russian"}));

    loc.SetLanguage("English");
    EXPECT_EQ(loc.Get("anglerfish"), "Anglerfish");
    EXPECT_EQ(loc.Get("anglerfishinfo"), "Lures prey, then\nbites.");
    EXPECT_EQ(loc.Get("quoted"), "He said \"hi\"");
    EXPECT_EQ(loc.Get("escaped"), "Line one\nLine two");
    EXPECT_EQ(loc.Get("spaced"), "  kept  ") << "keys are trimmed, texts kept as written";

    int notices = 0;
    // Subscribed after English was set, so the count covers the Russian switch alone.
    loc.onLocalize.Add([&] { ++notices; });
    loc.SetLanguage("Russian");
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(loc.Get("anglerfish"), "Удильщик");
    EXPECT_EQ(loc.Get("quoted"), "He said \"hi\"") << "an empty cell falls back to the first language";
    loc.SetLanguage("French");
    EXPECT_EQ(loc.Get("anglerfishinfo"), "Attire, puis mord.");
}

TEST(UILocalizationTest, MissingKeyIsLoggedOnceAndShowsTheKey) {
    UILocalization loc;
    ASSERT_TRUE(loc.LoadText(kTable, "test.csv"));
    loc.SetLanguage("French");
    // Opened after loading and choosing the language, so only the two lookups can add messages.
    LogCapture log;
    EXPECT_EQ(loc.Get("kraken"), "kraken");
    EXPECT_EQ(loc.Get("kraken"), "kraken");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("kraken"));
    // Showing the key in place of a text does not add it to the table.
    EXPECT_FALSE(loc.Exists("kraken"));
}

TEST(UILocalizationTest, MissingLanguageFallsBackToTheFirstColumn) {
    UILocalization loc;
    ASSERT_TRUE(loc.LoadText(kTable, "test.csv"));
    LogCapture log;
    loc.SetLanguage("Korean");
    // The requested name is kept although no column matches it; the second load below depends on
    // that.
    EXPECT_EQ(loc.language(), "Korean");
    EXPECT_EQ(loc.Get("anglerfish"), "Anglerfish");
    EXPECT_EQ(loc.Get("quoted"), "He said \"hi\"");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the missing column is reported once";

    // A later table that brings the language gives it a column.
    ASSERT_TRUE(loc.LoadText("KEY,Korean,English\nanglerfish,아귀,Anglerfish\n", "ko.csv"));
    // SetLanguage is not called again: the remembered name is matched against the new header,
    // where Korean comes first and English second.
    EXPECT_EQ(loc.Get("anglerfish"), "아귀");
}

TEST(UILocalizationTest, MalformedFilesAreRefusedWholeAndKeepTheTable) {
    UILocalization loc;
    ASSERT_TRUE(loc.LoadText(kTable, "test.csv"));
    loc.SetLanguage("English");
    // Where a text has an anglerfish row, its value differs from the good table's, so a partial
    // load would show in the lookup below. In the first text the open quote swallows that row as
    // well.
    const char* bad[] = {
        "KEY,English\nbroken,\"never closed\nanglerfish,Replaced\n",  // unterminated quote
        "",                                                           // nothing
        "// only a comment\n",                                        // no header
        "KEY\nanglerfish,x\n",                                        // header without languages
        "KEY,English,English\nanglerfish,a,b\n",                      // a language twice
        "KEY,English,\nanglerfish,a,b\n",                             // a nameless column
    };
    for (const char* text : bad) {
        // A capture per round starts the count at zero for each text.
        LogCapture log;
        EXPECT_FALSE(loc.LoadText(text, "bad.csv")) << text;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
        EXPECT_EQ(loc.Get("anglerfish"), "Anglerfish") << text;
    }
    LogCapture log;
    EXPECT_FALSE(loc.Load("Localization/NoSuchTable"));
    EXPECT_FALSE(loc.Load("../outside"));
    // A table that cannot be loaded by name gives one warning per call, while refused contents
    // above count as errors.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(UILocalizationTest, LocalizedLabelsFollowTheLanguage) {
    uitest::UIScene s;
    // The localize component is not handed a table, so text and language have to be set on the
    // object it shares with the UI system.
    UILocalization& loc = UISystem::Localization();
    ASSERT_TRUE(loc.LoadText(kTable, "test.csv"));
    loc.SetLanguage("English");
    auto* label = s.Make<UILabel>("name", nullptr, 300, 50);
    auto* localize = label->gameObject().AddComponent<UILocalize>();
    localize->SetKey("anglerfish");
    // The text is there as soon as the key is set, without a frame in between.
    EXPECT_EQ(label->text(), "Anglerfish");
    loc.SetLanguage("Russian");
    EXPECT_EQ(label->text(), "Удильщик");
    label->gameObject().SetActive(false);
    loc.SetLanguage("French");
    EXPECT_EQ(label->text(), "Удильщик") << "a hidden label keeps no subscription";
    // Activation alone must fetch the text again: the French switch happened while the label was
    // hidden, and no later notice comes.
    label->gameObject().SetActive(true);
    EXPECT_EQ(label->text(), "Baudroie");
}
