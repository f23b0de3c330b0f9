/*
 * Passes a tap on a tab to the window as its category's integer; the window ignores the category
 * already open. An encyclopedia bound in the template takes precedence over the parent lookup.
 */
#include "game/UI/Encyclopedia/EncyclopediaTab.h"

#include "engine/core/SceneObject.h"
#include "game/UI/Encyclopedia/Encyclopedia.h"

void EncyclopediaTab::Reflect(engine::TypeBuilder<EncyclopediaTab>& t) {
    t.Field("encyclopedia", &EncyclopediaTab::encyclopedia)
        .Field("legacyCategory", &EncyclopediaTab::legacyCategory);
}

void EncyclopediaTab::Awake() {
    if (!encyclopedia) encyclopedia = gameObject().GetComponentInParent<Encyclopedia>();
}

void EncyclopediaTab::OnClick() {
    if (Encyclopedia* e = encyclopedia.Get()) e->ChangeCategory(static_cast<int>(legacyCategory));
}
