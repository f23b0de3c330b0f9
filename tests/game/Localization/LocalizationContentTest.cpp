#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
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

namespace {
// Texts that read the same as English in a language, and are right so: the Kohatora's proper name in
// every language, and words a language shares with English.
const std::map<std::string, std::set<std::string>>& SameAsEnglish() {
    static const std::map<std::string, std::set<std::string>> same = {
        {"", {"kohatora", "kohatoratitle"}},
        {"French", {"antidote", "antiparasite", "options", "score", "version"}},
        {"German", {"magnet", "shop", "version"}},
    };
    return same;
}
bool AllowedSame(const std::string& language, const std::string& key) {
    const auto& same = SameAsEnglish();
    for (const char* scope : {"", language.c_str()})
        if (auto it = same.find(scope); it != same.end() && it->second.count(key)) return true;
    return false;
}
// Whether a text holds a letter of the script its language is written in, so that an English text left
// in a Russian, Chinese, Japanese or Korean file shows even when English has since been reworded.
bool WrittenInItsScript(const std::string& language, const std::string& text) {
    auto has = [&](std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) {
        for (size_t i = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
            uint32_t cp = len == 1 ? c : c & (0x7F >> len);
            for (int k = 1; k < len && i + k < text.size(); ++k) cp = cp << 6 | (text[i + k] & 0x3F);
            for (auto [lo, hi] : ranges)
                if (cp >= lo && cp <= hi) return true;
            i += static_cast<size_t>(len);
        }
        return false;
    };
    if (language == "Russian") return has({{0x0400, 0x04FF}});
    if (language == "Chinese") return has({{0x4E00, 0x9FFF}});
    if (language == "Japanese") return has({{0x3040, 0x30FF}, {0x4E00, 0x9FFF}});
    if (language == "Korean") return has({{0xAC00, 0xD7A3}});
    return true;
}
}  // namespace

// Nothing is left for translation: no file is marked as still to translate, and no text is the English
// one except where the language says it the same way.
TEST(LocalizationContent, EveryTextIsTranslated) {
    auto english = LocalizationText::Parse(Read(kContent / "Localization/English.txt"));
    for (const std::string& language : AppLanguageNames::All()) {
        if (language == "English") continue;
        SCOPED_TRACE(language);
        std::string file = Read(kContent / "Localization" / (language + ".txt"));
        EXPECT_EQ(file.find("TO TRANSLATE"), std::string::npos) << "the file is marked as still to translate";
        auto texts = LocalizationText::Parse(file);
        for (auto& [key, text] : texts) {
            if (AllowedSame(language, key)) continue;
            auto en = english.find(key);
            EXPECT_FALSE(en != english.end() && en->second == text) << key << " is still the English text";
            EXPECT_TRUE(WrittenInItsScript(language, text)) << key << " = " << text;
        }
    }
}

TEST(LocalizationContent, SameAsEnglishListsOnlyKeysThatExist) {
    auto english = LocalizationText::Parse(Read(kContent / "Localization/English.txt"));
    for (auto& [language, keys] : SameAsEnglish())
        for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << language << ": " << key;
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
        // An empty cell would show the English text.
        table.SetLanguage("English");
        const std::string englishText = table.Get(name);
        for (const std::string& language : languages) {
            if (language == "English") continue;
            table.SetLanguage(language);
            EXPECT_NE(table.Get(name), englishText) << name << " is not translated into " << language;
            EXPECT_TRUE(WrittenInItsScript(language, table.Get(name))) << name << " in " << language;
        }
    }
}
