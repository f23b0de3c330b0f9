/*
 * Runs a real Localizer on a small throwaway content folder and checks its lookups, its starting
 * language, its switches and what it keeps when files are missing. The fixture writes the texts
 * first, and each test then calls Make, which sets the system language before the component
 * exists, because that is where the starting language comes from. Results are read from the
 * component and also from the encyclopedia table and fonts, which are reached through static calls
 * rather than through the world.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UISystem.h"
#include "game/Services/Localization/Localizer.h"
#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A content folder with English and French texts only, a two-row encyclopedia and the real fonts.
class LocalizerTest : public testsupport::Sandbox {
protected:
    // With files for English and French alone, the other eight languages exercise the fall back to
    // English texts. Heru's French cell is left empty on purpose, to exercise the same fall back
    // inside the encyclopedia.
    void SetUp() override {
        UseOwnContent({"Fonts"});
        Write("English.txt",
              "// test texts\nPlay = Play\nShare = Share it\nShare Mobile = Share it from your phone\n"
              "Tap Mobile = Tap anywhere\n");
        Write("French.txt", "Play = Jouer\nShare = Partager\n");
        Write("Encyclopedia.csv",
              "key,English,French\nMapura,A glowing bulb fish.,Un poisson-ampoule lumineux.\n"
              "Heru,A silver fish.,\n");
        // The system language is static state that outlives the world, so it is kept here and put
        // back in TearDown; otherwise later tests would start in the last language used.
        oldLanguage = Application::systemLanguage();
        world = std::make_unique<World>();
    }
    void TearDown() override {
        world.reset();
        Application::SetSystemLanguage(oldLanguage);
    }
    void Write(const std::string& name, const std::string& text) {
        WriteContent(fs::path("Localization") / name, text);
    }
    // The world owns the returned component, so the pointer is good until the world is reset. No
    // frame is run in between: the tests expect the language to be active as soon as this returns.
    Localizer* Make(const std::string& systemLanguage) {
        Application::SetSystemLanguage(systemLanguage);
        return world->CreateObject("Manager")->AddComponent<Localizer>();
    }
    // Gives an empty string when the font does not load or has no replacement, so a comparison
    // fails with a readable message instead of a crash.
    static std::string ReplacementOf(const Localizer& l) {
        UIFont* font = UIFont::Load(l.localizableFont.name);
        return font && font->replacement() ? font->replacement()->name() : std::string();
    }

    std::string oldLanguage;
    std::unique_ptr<World> world;
};
}  // namespace

// "Share" has both forms and gives the mobile one, "Tap" exists solely as "Tap Mobile" and is
// still found, and a key with no entry comes back unchanged.
TEST_F(LocalizerTest, LookUpPrefersTheMobileTextThenTheKeyItself) {
    Localizer* l = Make("en");
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Play", "Play"},
        {"Share", "Share it from your phone"},
        {"Share Mobile", "Share it from your phone"},
        {"Tap", "Tap anywhere"},
        {"Nothing here", "Nothing here"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(l->GetLocal(c.key), c.expected) << c.key;
}

TEST_F(LocalizerTest, StartsInTheSystemLanguageWithItsTextsTableAndFont) {
    struct Case {
        const char* system;
        AppLanguage language;
        const char* play;    // "Play" looked up: the language's text, or English without a file
        const char* font;    // the localisable font's replacement
        const char* mapura;  // the encyclopedia's text for the language
    } cases[] = {
        {"fr", AppLanguage::French, "Jouer", "Fonts/Font_Western", "Un poisson-ampoule lumineux."},
        {"nl", AppLanguage::English, "Play", "Fonts/Font_Western", "A glowing bulb fish."},
        {"ja", AppLanguage::Japanese, "Play", "Fonts/Font_Japanese", "A glowing bulb fish."},
        {"ko", AppLanguage::Korean, "Play", "Fonts/Font_Korean", "A glowing bulb fish."},
        {"zh", AppLanguage::Chinese, "Play", "Fonts/Font_Chinese", "A glowing bulb fish."},
        {"zh-Hant", AppLanguage::English, "Play", "Fonts/Font_Western", "A glowing bulb fish."},
    };
    // Language, texts and font are decided separately: "ja" has no text file here, so "Play" is
    // English while the active language and the font are Japanese.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        Localizer* l = Make(c.system);
        EXPECT_EQ(l->ActiveLanguage(), c.language);
        EXPECT_EQ(l->GetLocal("Play"), c.play);
        EXPECT_EQ(ReplacementOf(*l), c.font);
        UILocalization& table = UISystem::Localization();
        EXPECT_EQ(table.language(), AppLanguageNames::NameOf(c.language));
        EXPECT_EQ(table.Get("Mapura"), c.mapura);
    }
    Make("fr");
    EXPECT_EQ(UISystem::Localization().Get("Heru"), "A silver fish.")
        << "an empty cell shows the English text";
}

TEST_F(LocalizerTest, SetLanguageByNameFallsBackToEnglish) {
    struct Case {
        const char* name;
        AppLanguage language;
        const char* play;
        const char* logged;  // nullptr: nothing to report
    } cases[] = {
        {"french", AppLanguage::French, "Jouer", nullptr},
        {"FRENCH", AppLanguage::French, "Jouer", nullptr},
        {"German", AppLanguage::German, "Play", nullptr},
        {"Dutch", AppLanguage::English, "Play", "not a language"},
        {"1", AppLanguage::English, "Play", "not a language"},
        {" French", AppLanguage::English, "Play", "not a language"},
        {"", AppLanguage::English, "Play", "Language name is null or empty."},
    };
    Localizer* l = Make("en");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        // Every case starts from French, checked by its text, so an English result must come from
        // the call under test and not from the state before it.
        l->ChangeLanguageTo(AppLanguage::French);
        ASSERT_EQ(l->GetLocal("Play"), "Jouer");
        // Capture starts after the switch to French, so messages from that step do not count.
        // German must stay silent although its file is missing, since the name itself is valid.
        LogCapture log;
        l->SetLanguage(c.name);
        EXPECT_EQ(l->ActiveLanguage(), c.language);
        EXPECT_EQ(l->GetLocal("Play"), c.play);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
        }
    }
}

TEST_F(LocalizerTest, ChangeLanguageToRefusesValuesOutsideTheTen) {
    Localizer* l = Make("fr");
    LogCapture log;
    // The cast makes a value no enumerator has. It must cost one error and leave language and
    // texts alone, and a valid change afterwards must still work.
    l->ChangeLanguageTo(static_cast<AppLanguage>(42));
    EXPECT_EQ(l->ActiveLanguage(), AppLanguage::French);
    EXPECT_EQ(l->GetLocal("Play"), "Jouer");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    l->ChangeLanguageTo(AppLanguage::Korean);
    EXPECT_EQ(l->ActiveLanguage(), AppLanguage::Korean);
    EXPECT_EQ(ReplacementOf(*l), "Fonts/Font_Korean");
}

TEST_F(LocalizerTest, TextsStayWhenNoFileCanBeRead) {
    Localizer* l = Make("fr");
    // The files go after the French texts were loaded. Spanish then finds neither its own file nor
    // English, so the language changes but the French texts remain.
    fs::remove(ContentDir() / "Localization/English.txt");
    fs::remove(ContentDir() / "Localization/French.txt");
    LogCapture log;
    l->SetLanguage("Spanish");
    EXPECT_EQ(l->ActiveLanguage(), AppLanguage::Spanish);
    EXPECT_EQ(l->GetLocal("Play"), "Jouer") << "the texts in use are kept";
    EXPECT_TRUE(log.Contains("nor English"));
}

// Position i must name enum value i, or code that turns a list index into a language would pick
// the wrong one.
TEST_F(LocalizerTest, LanguageNamesAreTheTenInEnumOrder) {
    const auto& names = Localizer::GetAppLanguageNames();
    ASSERT_EQ(names.size(), 10u);
    for (int i = 0; i < AppLanguageNames::Count; ++i)
        EXPECT_EQ(AppLanguageNames::Parse(names[static_cast<size_t>(i)]), static_cast<AppLanguage>(i));
}
