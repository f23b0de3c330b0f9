/*
 * Passes the UI component types to RegisterComponent one by one, which needs each type's header
 * here. UITweener is left out because its pure virtual OnUpdate makes it abstract; the tweens for
 * alpha, position and scale are listed instead.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDragDropContainer.h"
#include "engine/ui/UIDragDropItem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UILocalize.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPopupList.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIRoundedRect.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISimpleTable.h"
#include "engine/ui/UISimpleTableHint.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIToggle.h"
#include "engine/ui/Widget.h"

namespace engine {

// The calls run in alphabetical order, so Widget comes last, after types built on it such as
// UITexture. A new UI component needs its include above and its own call here to be registered by
// this function.
void RegisterUITypes() {
    RegisterComponent<TweenAlpha>();
    RegisterComponent<TweenPosition>();
    RegisterComponent<TweenScale>();
    RegisterComponent<UIButton>();
    RegisterComponent<UIDragDropContainer>();
    RegisterComponent<UIDragDropItem>();
    RegisterComponent<UILabel>();
    RegisterComponent<UILocalize>();
    RegisterComponent<UIPanel>();
    RegisterComponent<UIPopupList>();
    RegisterComponent<UIRoot>();
    RegisterComponent<UIRoundedRect>();
    RegisterComponent<UIScrollView>();
    RegisterComponent<UISimpleTable>();
    RegisterComponent<UISimpleTableHint>();
    RegisterComponent<UISlider>();
    RegisterComponent<UISprite>();
    RegisterComponent<UITexture>();
    RegisterComponent<UIToggle>();
    RegisterComponent<Widget>();
}

}  // namespace engine
