#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SceneObject;
class UIPopupList;
}  // namespace engine

namespace Deeplume::UI {

// The debug menu's page switcher: the popup list on its object offers the name of every page of `menus`,
// and choosing one shows that page and hides the others. A page is any object; adding one to `menus`
// in the scene is all it takes.
class DebugUIMenuSelectionDropdown : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> menus;

    const std::string& CurrentMenu() const { return _currentMenu; }
    void SwitchMenu(const std::string& menuName);

    void Start() override;

    static void Reflect(engine::TypeBuilder<DebugUIMenuSelectionDropdown>& t);

private:
    engine::Ref<engine::UIPopupList> popupList;
    std::string _currentMenu;
};

}  // namespace Deeplume::UI
