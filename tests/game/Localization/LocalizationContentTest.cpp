#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/ui/UILocalization.h"
#include "engine/core/Resources.h"
#include "game/Services/Localization/AppLanguage.h"
#include "game/Services/Localization/LocalizationText.h"

namespace fs = std::filesystem;

// The shipped texts: every language has a file with the same keys, and the keys that the game looks up
// by construction (from the database or fixed in code) have texts.
namespace {
const fs::path kContent = DEEPLUME_CONTENT_DIR;

std::string Read(const fs::path& p) {
    std::ifstream f(p);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
std::set<std::string> Keys(const std::unordered_map<std::string, std::string>& dict) {
    std::set<std::string> keys;
    for (auto& [k, v] : dict) keys.insert(k);
    return keys;
}
nlohmann::json Database(const char* file) {
    return nlohmann::json::parse(Read(kContent / "database" / file));
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

TEST(LocalizationContent, EveryLanguageHasTheEnglishKeys) {
    auto english = LocalizationText::Parse(Read(kContent / "Localization/English.txt"));
    ASSERT_GT(english.size(), 100u);
    for (const std::string& language : AppLanguageNames::All()) {
        SCOPED_TRACE(language);
        fs::path file = kContent / "Localization" / (language + ".txt");
        ASSERT_TRUE(fs::exists(file));
        auto texts = LocalizationText::Parse(Read(file));
        EXPECT_EQ(Keys(texts), Keys(english));
        for (auto& [key, text] : texts) EXPECT_FALSE(text.empty()) << key;
    }
}

TEST(LocalizationContent, KeysTheGameLooksUpHaveTexts) {
    auto english = LocalizationText::Parse(Read(kContent / "Localization/English.txt"));
    std::set<std::string> wanted = {"sharedscore", "sharedhighscore", "discoveries", "keepexploring",
                                    "clickfordetails"};
    // Ability buttons show the ability's name in lower case and its description under name + "info".
    const nlohmann::json abilities = Database("abilities.json"), jellyfishes = Database("jellyfishes.json");
    for (auto& a : abilities["abilities"]) {
        std::string name = Lower(a["name"].get<std::string>());
        wanted.insert(name);
        wanted.insert(name + "info");
    }
    for (auto& j : jellyfishes["jellyfishes"]) wanted.insert(j["localizationKey"]);
    for (const std::string& key : wanted) EXPECT_TRUE(english.count(key)) << key;
}

TEST(LocalizationContent, EncyclopediaDescribesEveryLifeformInEveryLanguage) {
    engine::UILocalization table;
    std::string text = Read(kContent / "Localization/Encyclopedia.csv");
    ASSERT_TRUE(table.LoadText(text, "Encyclopedia.csv"));
    std::vector<std::string> languages(AppLanguageNames::All().begin(), AppLanguageNames::All().end());
    EXPECT_EQ(table.knownLanguages(), languages) << "columns are named and ordered as the game's languages";
    const nlohmann::json lifeforms = Database("lifeforms.json");
    for (auto& l : lifeforms["lifeforms"]) {
        std::string name = l["lifeformName"];
        ASSERT_TRUE(table.Exists(name)) << name;
        for (const std::string& language : languages) {
            table.SetLanguage(language);
            EXPECT_GT(table.Get(name).size(), 20u) << name << " in " << language;
            EXPECT_NE(table.Get(name), name);
        }
    }
}
