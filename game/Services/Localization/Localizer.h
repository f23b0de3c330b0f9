#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Localization/AppLanguage.h"

namespace engine {
class UIFont;
}

// Texts by key in the active language, on the hub's object. The language starts from the system's each
// time the application starts (a change made in the game is not stored); applying a language loads its
// text file (English when it has none), sets the UI toolkit's encyclopedia table to it and points the
// localisable font at the font of its script.
class Localizer : public engine::Component {
public:
    // Preferred operating-system fonts for labels that take a dynamic font, by platform.
    static const std::array<std::string, 2> AndroidFontNames;
    static const std::array<std::string, 2> AppleFontNames;
    static constexpr const char* EncyclopediaResource = "Localization/Encyclopedia";
    static constexpr const char* MobileSuffix = " Mobile";

    // The font of every localisable label (scene): its replacement follows the language's script.
    engine::AssetRef localizableFont{"Fonts/Font_Localizable"};

    // The text of `key`: its " Mobile" variant when there is one, else its own, else the key itself.
    std::string GetLocal(std::string_view key) const;
    // By member name, ignoring case; anything else (a number among them) is English.
    void SetLanguage(std::string_view languageName);
    // A value outside the ten languages is refused and the language kept.
    void ChangeLanguageTo(AppLanguage language);
    static const std::array<std::string, AppLanguageNames::Count>& GetAppLanguageNames();
    // Raised after every application of a language, so that shown texts follow at once.
    engine::CallbackList<> onLanguageChanged;
    // The localiser of the hub (the object tagged "GameManager"), or nullptr without one.
    static Localizer* OfHub();

    AppLanguage ActiveLanguage() const { return activeLanguage_; }
    // An operating-system font usable by labels, or nullptr when none of the platform's list is installed.
    engine::UIFont* DynamicFont() const { return dynamicFont_; }
    // The active language's entries.
    const std::unordered_map<std::string, std::string>& Entries() const { return _locDictionary; }

    void Awake() override;

    static void Reflect(engine::TypeBuilder<Localizer>& t);

private:
    void ApplyLanguage();
    void LoadTexts();
    void SetFontReplacement();
    void FindDynamicFont();

    std::unordered_map<std::string, std::string> _locDictionary;
    AppLanguage activeLanguage_ = AppLanguage::English;
    engine::UIFont* dynamicFont_ = nullptr;
};
