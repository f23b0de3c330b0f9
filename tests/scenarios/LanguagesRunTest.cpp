#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameRun.h"

// A phone set to a language starts in it: the title and the main menu read in that language from the
// first screen, one language of each script the game writes in (the pictures stay in the build folder,
// under captures/, for a look at the glyphs and line breaks).
TEST(LanguagesRun, ThePhonesLanguageIsTheGamesFromTheFirstScreen) {
    struct Case {
        const char* locale;
        const char* language;
        const char* shop;     // the main menu's shop button
        const char* tagline;  // the title's line, its phone text
        const char* encyclopedia;
    } cases[] = {
        {"it_IT", "Italian", "Negozio", "Scorri per nuotare", "Enciclopedia"},
        {"ru_RU", "Russian", "Магазин", "Проведи, чтобы плыть", "Атлас"},
        {"ko_KR", "Korean", "상점", "밀어서 헤엄치기", "도감"},
    };
    std::filesystem::path folder = std::filesystem::path(DEEPLUME_BINARY_DIR) / "captures";
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        GameRun run;
        run.language = c.locale;
        run.frames = 720;
        run.capture = (folder / (std::string("languages_main_menu_") + c.locale + ".png")).string();
        ASSERT_EQ(run.Run(), 0) << run.log;
        EXPECT_EQ(run.state["UserInterfaceController"]["activeMenu"], "main");
        const auto& localizer = run.state["Localizer"];
        EXPECT_EQ(localizer["language"], c.language);
        const auto& shown = localizer["shown"];
        EXPECT_EQ(shown["shop"], c.shop) << shown.dump(1);
        EXPECT_EQ(shown["taptoplay"], c.tagline);
        EXPECT_EQ(shown["encyclopedia"], c.encyclopedia);
        EXPECT_GT(std::filesystem::file_size(run.capture), 10000u);
    }
}
