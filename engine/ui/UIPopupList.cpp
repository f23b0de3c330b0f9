/*
 * Builds the drop-down as a temporary tree of objects under the UIRoot and tears it down again.
 * Open creates the panel, a blocker, the background with its labels, then a highlight button per
 * item once the labels have given the width. Clicks come back through lambdas that hold a Ref to
 * this component: the blocker calls Close, a row calls Close and then SetValue. list_ is the one
 * handle to the tree and also what isOpen tests.
 */
#include "engine/ui/UIPopupList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace engine {

namespace {
constexpr int kListDepth = 100000;  // above every window
}

void UIPopupList::Reflect(TypeBuilder<UIPopupList>& t) {
    t.Field("textLabel", &UIPopupList::textLabel)
        .Field("items", &UIPopupList::items_)
        .Field("value", &UIPopupList::value_)
        .Field("atlas", &UIPopupList::atlas)
        .Field("backgroundSprite", &UIPopupList::backgroundSprite)
        .Field("highlightSprite", &UIPopupList::highlightSprite)
        .Field("font", &UIPopupList::font)
        .Field("fontSize", &UIPopupList::fontSize)
        .Field("textColor", &UIPopupList::textColor)
        .Field("backgroundColor", &UIPopupList::backgroundColor)
        .Field("highlightColor", &UIPopupList::highlightColor)
        .Field("padding", &UIPopupList::padding);
}

void UIPopupList::Awake() {
    if (UILabel* l = textLabel.Get()) l->SetText(value_);
}

void UIPopupList::OnDisable() {
    // The list hangs under the root, not under this object, so it would stay on screen if not
    // closed here.
    Close();
}

void UIPopupList::Clear() {
    // An open list keeps the rows it was built with, and value_ is not touched.
    items_.clear();
}
void UIPopupList::AddItem(const std::string& item) {
    items_.push_back(item);
}

void UIPopupList::SetValue(const std::string& v, bool notify) {
    // The value is not checked against items_. It is stored and shown before onChange runs, so
    // listeners read the new one.
    if (v == value_) return;
    value_ = v;
    if (UILabel* l = textLabel.Get()) l->SetText(v);
    if (!notify) return;
    Ref<UIPopupList> self(this);
    onChange.Invoke(self, *this);
}

void UIPopupList::OnPointerClick(const UIPointerEvent&) {
    if (isOpen())
        Close();
    else
        Open();
}

void UIPopupList::Close() {
    if (SceneObject* o = list_.Get()) world().Destroy(o);
    list_.Reset();
    itemObjects_.clear();
}

void UIPopupList::Open() {
    Close();
    UIRoot* root = gameObject().GetComponentInParent<UIRoot>();
    if (!root || items_.empty()) return;
    World& w = world();
    // The list lives under the root, in a panel above everything, with a blocker over the whole screen
    // that closes it when tapped outside.
    SceneObject* list = w.CreateObject("Drop-down List", &root->transform());
    list_ = list;
    UIPanel* panel = list->AddComponent<UIPanel>();
    panel->depth = kListDepth;
    SceneObject* blocker = w.CreateObject("Blocker", &list->transform);
    Widget* blockArea = blocker->AddComponent<Widget>();
    blockArea->SetDimensions(root->GetUIWidth() * 2, root->GetUIHeight() * 2);
    Ref<UIPopupList> self(this);
    blocker->AddComponent<UIButton>()->onClick.Add([self](UIButton&) {
        if (UIPopupList* p = self.Get()) p->Close();
    });

    // Item labels measure the list.
    int rowH = static_cast<int>(std::ceil(fontSize * 1.25f + padding.y * 2));
    std::vector<UILabel*> labels;
    int widest = 0;
    SceneObject* bg = w.CreateObject("Background", &list->transform);
    auto* bgSprite = bg->AddComponent<UISprite>();
    bgSprite->SetAtlas(atlas);
    bgSprite->SetSpriteName(backgroundSprite);
    bgSprite->SetType(UISpriteType::Sliced);
    bgSprite->SetColor(backgroundColor);
    bgSprite->SetPivot(Pivot::TopLeft);
    bgSprite->SetDepth(1);
    bgSprite->raycastTarget = true;
    for (size_t i = 0; i < items_.size(); ++i) {
        SceneObject* item = w.CreateObject(items_[i], &bg->transform);
        auto* label = item->AddComponent<UILabel>();
        label->SetFontName(font);
        label->SetFontSize(fontSize);
        label->SetOverflow(UILabelOverflow::ResizeFreely);
        label->SetPivot(Pivot::Left);
        label->SetColor(textColor);
        label->SetDepth(3);
        label->SetText(items_[i]);
        widest = std::max(widest, static_cast<int>(std::ceil(label->printedSize().x)));
        labels.push_back(label);
        itemObjects_.emplace_back(item);
    }
    Widget* anchor = GetComponent<Widget>();
    // Labels start two paddings in, so four leave the same space on the right: 48 in all by
    // default. The list is at least as wide as the control.
    int width = std::max(widest + static_cast<int>(padding.x * 4), anchor ? anchor->width() : 0);
    int height = rowH * static_cast<int>(items_.size()) + static_cast<int>(padding.y * 2);
    bgSprite->SetDimensions(width, height);
    // Below this control's widget, or above it when there is no room below.
    Vector2 topLeft{0, 0};
    if (anchor) {
        Rect r = anchor->localRect();
        UIMatrix m = anchor->RootMatrix();
        topLeft = m.Apply({r.xMin(), r.yMin()});
        // Root space has y growing upwards from the centre. At a UI height of 720 the edge is
        // -360; a list 169 high starting at -250 would reach -419, so it goes above the widget
        // instead.
        float bottomEdge = -root->GetUIHeight() * 0.5f;
        if (topLeft.y - height < bottomEdge) topLeft = m.Apply({r.xMin(), r.yMax() + height});
    }
    bg->transform.SetLocalPosition({topLeft.x, topLeft.y, 0});
    for (size_t i = 0; i < labels.size(); ++i) {
        SceneObject* item = &labels[i]->gameObject();
        // The middle of row i, measured down from the background's top-left corner: by default
        // -33.5, then -84.5.
        float y = -padding.y - rowH * (i + 0.5f);
        item->transform.SetLocalPosition({padding.x * 2, y, 0});
        // The touch area and highlight of the row.
        SceneObject* hl = w.CreateObject("Highlight", &bg->transform);
        hl->transform.SetLocalPosition({padding.x * 0.5f, y, 0});
        auto* hs = hl->AddComponent<UISprite>();
        hs->SetAtlas(atlas);
        hs->SetSpriteName(highlightSprite);
        hs->SetType(UISpriteType::Sliced);
        hs->SetPivot(Pivot::Left);
        hs->SetDimensions(width - static_cast<int>(padding.x), rowH);
        hs->SetDepth(2);
        bool current = items_[i] == value_;
        // Only the current value's row is coloured at first; the others start transparent and take
        // the colour when hovered or pressed.
        hs->SetColor(highlightColor.WithAlpha(current ? highlightColor.a : 0.0f));
        auto* button = hl->AddComponent<UIButton>();
        button->hover = highlightColor;
        button->pressed = highlightColor;
        // A copy, because items_ may change while the list is open.
        std::string choice = items_[i];
        button->onClick.Add([self, choice](UIButton&) {
            if (UIPopupList* p = self.Get()) {
                // Closed first, so that an onChange listener finds the list shut and may open it
                // again.
                p->Close();
                p->SetValue(choice);
            }
        });
    }
}

}  // namespace engine
