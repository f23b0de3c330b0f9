#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Localization/AppLanguage.h"

namespace engine {
class UIPopupList;
}
class Localizer;

namespace Deeplume::UI {

// The debug menu's language choice: the popup list on its object offers every language of the game and
// shows the active one; picking another applies it through the hub's localiser. The template
// "LanguageSelectionPopup" is a ready-made one to place on a debug page.
class LanguageSelectionPopup : public engine::Component {
public:
    // Fills the list with the languages and shows the active one, without raising a change.
    void Refresh();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnLanguagePicked(engine::UIPopupList& list);

    engine::Ref<Localizer> _localizer;
    engine::Ref<engine::UIPopupList> _popupList;
    bool _started = false;
    const std::array<std::string, AppLanguageNames::Count>* _languageNames = nullptr;
    int changeHandler_ = 0;
};

}  // namespace Deeplume::UI
