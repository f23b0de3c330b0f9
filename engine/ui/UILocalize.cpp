/*
 * Ties a label's text to a key in the localisation table. Enabling subscribes to onLocalize and
 * applies the text at once; disabling unsubscribes, and SetKey on a disabled component only stores
 * the key.
 */
#include "engine/ui/UILocalize.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UILocalize::Reflect(TypeBuilder<UILocalize>& t) {
    t.Field("key", &UILocalize::key);
}

void UILocalize::SetKey(const std::string& k) {
    key = k;
    if (isActiveAndEnabled()) Apply();
}

void UILocalize::OnEnable() {
    Ref<UILocalize> self(this);
    subscription_ = world().System<UISystem>().localization().onLocalize.Add([self] {
        if (UILocalize* l = self.Get(); l && l->isActiveAndEnabled()) l->Apply();
    });
    Apply();
}

void UILocalize::OnDisable() {
    // With no UISystem in the world there is nothing to unsubscribe from.
    if (auto* s = world().FindSystem<UISystem>()) s->localization().onLocalize.Remove(subscription_);
    subscription_ = 0;
}

void UILocalize::Apply() {
    if (key.empty()) return;
    if (auto* label = GetComponent<UILabel>())
        label->SetText(world().System<UISystem>().localization().Get(key));
}

}  // namespace engine
