/*
 * Keeps a popup list in step with the active language and passes a pick on to the localiser. Awake
 * must run before Refresh, since it sets the pointer to the names that Refresh reads.
 */
#include "game/UI/Windows/DebugMenu/LanguageSelectionPopup.h"

#include "engine/core/Log.h"
#include "engine/ui/UIPopupList.h"
#include "game/Services/Localization/Localizer.h"

namespace Deeplume::UI {

void LanguageSelectionPopup::Awake() {
    _localizer = Localizer::OfHub();
    _popupList = GetComponent<engine::UIPopupList>();
    _languageNames = &Localizer::GetAppLanguageNames();
}

void LanguageSelectionPopup::Start() {
    _started = true;
    Refresh();
    engine::UIPopupList* list = _popupList.Get();
    if (!list) return;
    engine::Ref<LanguageSelectionPopup> self(this);
    // Attached after the first fill, and its id is kept so that OnDestroy can remove it from the
    // list.
    changeHandler_ = list->onChange.Add([self](engine::UIPopupList& changed) {
        if (LanguageSelectionPopup* popup = self.Get()) popup->OnLanguagePicked(changed);
    });
}

void LanguageSelectionPopup::OnEnable() {
    // The first fill is left to Start; later enables refill the list, because the language may
    // have changed while the popup was hidden.
    if (_started) Refresh();
}

void LanguageSelectionPopup::OnDestroy() {
    if (engine::UIPopupList* list = _popupList.Get()) list->onChange.Remove(changeHandler_);
}

void LanguageSelectionPopup::Refresh() {
    engine::UIPopupList* list = _popupList.Get();
    if (!list) return;
    list->Clear();
    for (const std::string& name : *_languageNames) list->AddItem(name);
    // The localiser may not have existed in Awake, so it is looked up again; if it is still
    // absent, the list shows English.
    if (!_localizer) _localizer = Localizer::OfHub();
    const Localizer* localizer = _localizer.Get();
    const AppLanguage active = localizer ? localizer->ActiveLanguage() : AppLanguage::English;
    list->SetValue(AppLanguageNames::NameOf(active), false);
}

void LanguageSelectionPopup::OnLanguagePicked(engine::UIPopupList& list) {
    Localizer* localizer = _localizer.Get();
    if (!localizer) localizer = (_localizer = Localizer::OfHub()).Get();
    const std::string& value = list.value();
    // Picking the language already active does nothing, so it is neither applied nor logged again.
    if (value.empty() || !localizer || value == AppLanguageNames::NameOf(localizer->ActiveLanguage())) return;
    localizer->SetLanguage(value);
    engine::Log::Info("Language changed to: " + value);
}

}  // namespace Deeplume::UI
