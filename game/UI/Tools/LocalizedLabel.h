#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Localization/AppLanguage.h"

namespace engine {
class UILabel;
class Widget;
}  // namespace engine
class Localizer;

// Shows the text of `key` in the active language (the hub's localiser) in the label on its object, in
// capitals with `upperCase`, with the spacing and font size of the language's script: from its first
// enable on, and at once whenever the language changes.
class LocalizedLabel : public engine::Component {
public:
    std::string key;
    bool upperCase = false;

    // Localises again now, whatever language it last applied.
    void Refresh();
    void Localize();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<LocalizedLabel>& t);

private:
    void OnLanguageChanged();
    void FindLocalizer();

    engine::Ref<Localizer> localizer_;
    engine::Ref<engine::Widget> widget_;
    engine::Ref<engine::UILabel> label_;
    // Empty until the first localisation, so that the first enable always shows the active language.
    std::optional<AppLanguage> _lastLanguage;
    int _defaultFontSize = 0;
    int _defaultSpacingX = 0;
    int _defaultSpacingY = 0;
};
