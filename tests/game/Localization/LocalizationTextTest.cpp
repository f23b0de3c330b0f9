/*
 * Checks two table-driven contracts without any world or files: how LocalizationText::Parse turns
 * raw text into a dictionary, and how AppLanguageNames maps names and system codes to a language.
 * Parse gives no value for an unknown name, while FromSystemLanguage ends at English instead.
 */
#include <gtest/gtest.h>

#include "game/Services/Localization/AppLanguage.h"
#include "game/Services/Localization/LocalizationText.h"

TEST(LocalizationText, ParsesLinesAsTheTextFilesAreWritten) {
    struct Case {
        const char* text;
        const char* key;
        const char* expected;  // nullptr: no entry
    } cases[] = {
        {"Play = Jouer", "Play", "Jouer"},
        {"  Play   =   Jouer  \r\n", "Play", "Jouer"},
        {"// Play = commented out", "Play", nullptr},
        {"  // Play = indented comment", "Play", nullptr},
        {"Title = a = b", "Title", "a = b"},
        {"Two = line one\\nline two", "Two", "line one\nline two"},
        {"no equals sign here", "no equals sign here", nullptr},
        {"Dup = first\nDup = second", "Dup", "second"},
        {"\xEF\xBB\xBFHead = bom", "Head", "bom"},
        {"Empty =", "Empty", ""},
        {"Last = no newline at end", "Last", "no newline at end"},
    };
    // Each case parses alone, so duplicates matter within one text: the later line wins. The first
    // equals sign splits, so "Title = a = b" keeps "a = b", and a written backslash-n becomes a
    // real line break.
    for (const auto& c : cases) {
        auto dict = LocalizationText::Parse(c.text);
        auto it = dict.find(c.key);
        // A null expectation demands no entry at all, while "" demands an entry whose text is
        // empty.
        if (c.expected) {
            ASSERT_NE(it, dict.end()) << c.text;
            EXPECT_EQ(it->second, c.expected) << c.text;
        } else {
            EXPECT_EQ(it, dict.end()) << c.text;
        }
    }
}

TEST(AppLanguage, NamesParseIgnoringCaseAndNumbersAreRefused) {
    EXPECT_EQ(AppLanguageNames::Parse("french"), AppLanguage::French);
    EXPECT_EQ(AppLanguageNames::Parse("KOREAN"), AppLanguage::Korean);
    EXPECT_FALSE(AppLanguageNames::Parse("3").has_value());
    EXPECT_FALSE(AppLanguageNames::Parse("").has_value());
    EXPECT_FALSE(AppLanguageNames::Parse("Dutch").has_value());
}

TEST(AppLanguage, SystemLanguageOutsideTheTableIsEnglish) {
    struct Case {
        const char* sys;
        // Codes match whole, so "zh" is Chinese but "zh-Hans" is English.
        AppLanguage expected;
    } cases[] = {
        {"fr", AppLanguage::French},  {"de", AppLanguage::German},       {"zh", AppLanguage::Chinese},
        {"nl", AppLanguage::English}, {"zh-Hans", AppLanguage::English}, {"Japanese", AppLanguage::Japanese},
        {"", AppLanguage::English},
    };
    for (auto& c : cases) EXPECT_EQ(AppLanguageNames::FromSystemLanguage(c.sys), c.expected) << c.sys;
}
