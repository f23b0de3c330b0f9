/*
 * Fills a popup list with page names at start, then lets each choice in it activate one page and
 * deactivate the rest.
 */
#include "game/UI/Windows/DebugMenu/DebugUIMenuSelectionDropdown.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIPopupList.h"

namespace Deeplume::UI {

void DebugUIMenuSelectionDropdown::Reflect(engine::TypeBuilder<DebugUIMenuSelectionDropdown>& t) {
    t.Field("menus", &DebugUIMenuSelectionDropdown::menus);
    t.Message("SwitchMenu", &DebugUIMenuSelectionDropdown::SwitchMenu);
}

void DebugUIMenuSelectionDropdown::Start() {
    popupList = GetComponent<engine::UIPopupList>();
    if (!popupList) return;
    popupList->Clear();
    for (const auto& menu : menus)
        if (menu) popupList->AddItem(menu->name);
    if (!popupList->items().empty()) {
        // The first page is only recorded as current; no page is shown or hidden until a different
        // name is picked.
        _currentMenu = popupList->items().front();
        popupList->SetValue(_currentMenu, false);
    }
    engine::Ref<DebugUIMenuSelectionDropdown> self(this);
    popupList->onChange.Add([self](engine::UIPopupList& list) {
        if (self) self->SwitchMenu(list.value());
    });
}

void DebugUIMenuSelectionDropdown::SwitchMenu(const std::string& menuName) {
    if (menuName.empty() || menuName == _currentMenu) return;
    _currentMenu = menuName;
    // Pages are matched by name, so two with the same name show together, and a name that matches
    // none hides them all.
    for (const auto& menu : menus)
        if (menu) menu->SetActive(menu->name == menuName);
}

}  // namespace Deeplume::UI
