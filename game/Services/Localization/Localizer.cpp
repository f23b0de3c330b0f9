/*
 * Keeps the active language and everything that depends on it in step. Awake, SetLanguage and
 * ChangeLanguageTo each choose a language and then go through ApplyLanguage, which updates the UI
 * table, the dictionary and the font before telling listeners. GetLocal then answers from the
 * dictionary. Failures to find a text file or font are logged and leave the previous state in
 * place.
 */
#include "game/Services/Localization/Localizer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/World.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISystem.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Localization/LocalizationText.h"
#include "game/UI/Tools/LocalizedLabel.h"

const std::array<std::string, 2> Localizer::AndroidFontNames{"Roboto", "Arial"};
const std::array<std::string, 2> Localizer::AppleFontNames{"Arial", "SanFrancisco"};

namespace {
constexpr const char* kTextFolder = "Localization/";
constexpr const char* kTextExtension = ".txt";

// The languages without a case of their own, Russian among them, share the Western font.
const char* ScriptFont(AppLanguage language) {
    switch (language) {
        case AppLanguage::Korean:
            return "Fonts/Font_Korean";
        case AppLanguage::Japanese:
            return "Fonts/Font_Japanese";
        case AppLanguage::Chinese:
            return "Fonts/Font_Chinese";
        default:
            return "Fonts/Font_Western";
    }
}

bool IsMember(AppLanguage language) {
    int i = static_cast<int>(language);
    return i >= 0 && i < AppLanguageNames::Count;
}

// What a player reads: the localised labels on screen, by key.
nlohmann::json ShownTexts() {
    // Created as an object so that a screen without labels reports {} and not null.
    nlohmann::json shown = nlohmann::json::object();
    std::vector<LocalizedLabel*> labels;
    if (engine::World* world = engine::World::Current()) world->FindObjectsOfType(labels);
    for (LocalizedLabel* l : labels) {
        const engine::UILabel* label = l->GetComponent<engine::UILabel>();
        // Labels that share a key share one entry, and the one visited last wins. Disabled
        // components and those without a key are left out.
        if (label && l->enabled() && !l->key.empty()) shown[l->key] = label->text();
    }
    return shown;
}
}  // namespace

void Localizer::Reflect(engine::TypeBuilder<Localizer>& t) {
    t.Field("localizableFont", &Localizer::localizableFont);
}

const std::array<std::string, AppLanguageNames::Count>& Localizer::GetAppLanguageNames() {
    return AppLanguageNames::All();
}

Localizer* Localizer::OfHub() {
    if (GameManager* hub = GameManager::Instance())
        if (Localizer* localizer = hub->localizer.Get()) return localizer;
    // Before the hub has woken its field is empty, but the localiser already sits on its object.
    engine::World* world = engine::World::Current();
    engine::SceneObject* manager = world ? world->FindWithTag("GameManager") : nullptr;
    return manager ? manager->GetComponent<Localizer>() : nullptr;
}

void Localizer::Awake() {
    // Runs before the language is applied, so listeners raised by ApplyLanguage can already use
    // the dynamic font.
    FindDynamicFont();
    activeLanguage_ = AppLanguageNames::FromSystemLanguage(engine::Application::systemLanguage());
    ApplyLanguage();
    // The callback reads the members when it is called, so a snapshot shows the language of that
    // moment, not the one at start-up.
    engine::StateSnapshot::Register("Localizer", this, [this] {
        return nlohmann::json{{"language", AppLanguageNames::NameOf(activeLanguage_)},
                              {"entries", _locDictionary.size()},
                              {"dynamicFont", dynamicFont_ ? dynamicFont_->name() : std::string()},
                              {"shown", ShownTexts()}};
    });
}

void Localizer::FindDynamicFont() {
    std::vector<std::string> installed = engine::UIFont::InstalledFamilies();  // sorted
    const auto& wanted = engine::Application::platform() == "Android" ? AndroidFontNames : AppleFontNames;
    for (const std::string& name : wanted) {
        // Binary search relies on the sorted list. The wanted names are tried in order of
        // preference, and one that is installed but fails to load gives way to the next.
        if (!std::binary_search(installed.begin(), installed.end(), name)) continue;
        dynamicFont_ = engine::UIFont::FromSystem(name);
        if (dynamicFont_) return;
    }
}

std::string Localizer::GetLocal(std::string_view key) const {
    std::string lookup;
    // The 7 is the length of " Mobile", so the longer key fits without a second allocation.
    lookup.reserve(key.size() + 7);
    lookup.append(key).append(MobileSuffix);
    if (auto it = _locDictionary.find(lookup); it != _locDictionary.end()) return it->second;
    // Cuts the suffix off again and reuses the buffer: for "Play", first "Play Mobile" is looked
    // up, then "Play", and if both are absent "Play" itself is returned.
    lookup.resize(key.size());
    if (auto it = _locDictionary.find(lookup); it != _locDictionary.end()) return it->second;
    return lookup;
}

void Localizer::SetLanguage(std::string_view languageName) {
    // An empty name gets only this notice, not the warning below, and also ends as English.
    if (languageName.empty()) engine::Log::Info("Language name is null or empty.");
    std::optional<AppLanguage> parsed = AppLanguageNames::Parse(languageName);
    if (!parsed && !languageName.empty())
        engine::Log::Warningf("Localizer: '{0}' is not a language of the game; using English.", languageName);
    activeLanguage_ = parsed.value_or(AppLanguage::English);
    ApplyLanguage();
}

void Localizer::ChangeLanguageTo(AppLanguage language) {
    // An enum can carry any integer through a cast, so the range is checked before the value is
    // stored. Unlike SetLanguage, a bad value here keeps the current language and raises nothing.
    if (!IsMember(language)) {
        engine::Log::Errorf("Localizer: {0} is not a language of the game; the language stays {1}.",
                            static_cast<int>(language), AppLanguageNames::NameOf(activeLanguage_));
        return;
    }
    activeLanguage_ = language;
    ApplyLanguage();
}

// The order matters: listeners read texts as soon as they are notified, so the callback must come
// last. It is raised even when the texts or the font could not be loaded.
void Localizer::ApplyLanguage() {
    const std::string& name = AppLanguageNames::NameOf(activeLanguage_);
    engine::UILocalization& table = engine::UISystem::Localization();
    table.Load(EncyclopediaResource);
    table.SetLanguage(name);
    LoadTexts();
    SetFontReplacement();
    onLanguageChanged.Raise();
}

void Localizer::LoadTexts() {
    const std::string& name = AppLanguageNames::NameOf(activeLanguage_);
    std::string text;
    // For French this reads "Localization/French.txt". English is tried second, and skipped when
    // it was the first choice.
    bool found = engine::Resources::ReadText(kTextFolder + name + kTextExtension, text);
    if (!found && activeLanguage_ != AppLanguage::English)
        found = engine::Resources::ReadText(std::string(kTextFolder) + "English" + kTextExtension, text);
    if (!found) {
        engine::Log::Errorf("Localizer: no texts for {0}{1}; the texts stay as they were.", name,
                            activeLanguage_ == AppLanguage::English ? "" : " nor English");
        return;
    }
    // The whole dictionary is replaced, so no entry of the previous language remains under a key
    // the new file lacks.
    _locDictionary = LocalizationText::Parse(text);
}

void Localizer::SetFontReplacement() {
    engine::UIFont* font = localizableFont.empty() ? nullptr : engine::UIFont::Load(localizableFont.name);
    if (!font) {
        engine::Log::Errorf("Localizer: no localisable font '{0}'; labels keep their own fonts.",
                            localizableFont.name);
        return;
    }
    // Labels keep using the one localisable font; only the font behind it changes, so no label has
    // to be touched on a language change.
    engine::UIFont* replacement = engine::UIFont::Load(ScriptFont(activeLanguage_));
    // A replacement that is the font itself would loop: the font then draws on its own.
    font->SetReplacement(replacement == font ? nullptr : replacement);
}
