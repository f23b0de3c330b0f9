/*
 * Turns a press or drag on the track into a value from 0 to 1 and shows it on the foreground and
 * the thumb. Pointer events pass through FromPointer, which makes the position a fraction of the
 * track, to SetValue, which clamps, snaps and stores it. Show then brings the widgets in line with
 * the stored value before the listeners hear of it.
 */
#include "engine/ui/UISlider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/Widget.h"

namespace engine {

void UISlider::Reflect(TypeBuilder<UISlider>& t) {
    t.Field("value", &UISlider::value_)
        .Field("foregroundWidget", &UISlider::foregroundWidget)
        .Field("thumb", &UISlider::thumb)
        .Field("fillDirection", &UISlider::fillDirection)
        .Field("numberOfSteps", &UISlider::numberOfSteps);
}

// The widget on the slider's own object comes first; the foreground stands in when there is none,
// and null means neither exists.
Widget* UISlider::Track() const {
    if (Widget* w = GetComponent<Widget>()) return w;
    return foregroundWidget.Get();
}

void UISlider::Awake() {
    // The reflected field can be filled without SetValue's checks, so NaN or infinity is replaced
    // by 1 here.
    value_ = Mathf::Clamp01(std::isfinite(value_) ? value_ : 1.0f);
    Show();
}

void UISlider::SetValue(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = Mathf::Clamp01(v);
    // With 5 steps, 0.6 gives round(2.4) = 2 and 2 / 4 = 0.5. Comparing after the snap keeps a
    // drag within one step silent.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (v == value_) return;
    value_ = v;
    Show();
    if (!notify) return;
    Ref<UISlider> self(this);
    onChange.Invoke(self, *this);
}

void UISlider::Show() {
    bool vertical =
        fillDirection == UISliderDirection::BottomToTop || fillDirection == UISliderDirection::TopToBottom;
    if (Widget* fg = foregroundWidget.Get()) {
        auto* sprite = dynamic_cast<UISprite*>(fg);
        if (sprite && sprite->type() == UISpriteType::Filled) {
            sprite->SetFillAmount(value_);
        } else {
            // Sized widgets remember their full length the first time.
            if (fullSize_ < 0) fullSize_ = vertical ? fg->height() : fg->width();
            // Scales the remembered length, as the current one already shrank with the last value:
            // 0.25 of 200 gives 50.
            int size = static_cast<int>(std::lround(value_ * fullSize_));
            if (vertical)
                fg->SetHeight(size);
            else
                fg->SetWidth(size);
        }
    }
    Widget* track = Track();
    if (SceneObject* t = thumb.Get(); t && track) {
        Rect r = track->localRect();
        // The thumb is measured from the left or bottom edge, so the two reversed directions take
        // the complement.
        float f = (fillDirection == UISliderDirection::RightToLeft ||
                   fillDirection == UISliderDirection::TopToBottom)
                      ? 1.0f - value_
                      : value_;
        Vector3 p = t->transform.LocalPosition();
        if (vertical)
            p.y = r.yMin() + f * r.height;
        else
            p.x = r.xMin() + f * r.width;
        // The thumb may sit elsewhere in the tree: place it through the track's space.
        Vector3 world = track->transform().TransformPoint(p);
        Transform* parent = t->transform.Parent();
        Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
        // Only the coordinate along the track is replaced; the thumb keeps its own offset across
        // it.
        Vector3 cur = t->transform.LocalPosition();
        if (vertical)
            cur.y = local.y;
        else
            cur.x = local.x;
        t->transform.SetLocalPosition(cur);
    }
}

void UISlider::FromPointer(const UIPointerEvent& e) {
    Widget* track = Track();
    if (!track) return;
    Vector2 local = track->RootToLocal(e.position);
    Rect r = track->localRect();
    // A track without extent gives 0 instead of a division by zero. A pointer beyond the ends
    // gives a fraction outside 0..1, which SetValue clamps.
    float f = 0.0f;
    switch (fillDirection) {
        case UISliderDirection::LeftToRight:
            f = r.width > 0 ? (local.x - r.xMin()) / r.width : 0;
            break;
        case UISliderDirection::RightToLeft:
            f = r.width > 0 ? 1 - (local.x - r.xMin()) / r.width : 0;
            break;
        case UISliderDirection::BottomToTop:
            f = r.height > 0 ? (local.y - r.yMin()) / r.height : 0;
            break;
        case UISliderDirection::TopToBottom:
            f = r.height > 0 ? 1 - (local.y - r.yMin()) / r.height : 0;
            break;
    }
    SetValue(f);
}

void UISlider::OnPointerPress(const UIPointerEvent& e) {
    FromPointer(e);
}
void UISlider::OnPointerDrag(const UIPointerEvent& e) {
    FromPointer(e);
}

}  // namespace engine
