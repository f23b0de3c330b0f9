/*
 * Slides a panel's content by moving the panel's object and shifting its clip offset the opposite
 * way. During a drag, pointer deltas move the content directly and feed a smoothed velocity in
 * momentum_. Releasing sets settling_, and Update then glides and springs the content until it is
 * slow and back within bounds. ConstrainOffset supplies the correction used by the drag
 * resistance, the instant restriction and the spring alike.
 */
#include "engine/ui/UIScrollView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/Widget.h"

namespace engine {

void UIScrollView::Reflect(TypeBuilder<UIScrollView>& t) {
    t.Field("movement", &UIScrollView::movement)
        .Field("restrictWithinPanel", &UIScrollView::restrictWithinPanel)
        .Field("momentumAmount", &UIScrollView::momentumAmount)
        .Field("springStrength", &UIScrollView::springStrength)
        .Field("disableDragIfFits", &UIScrollView::disableDragIfFits);
}

UIPanel* UIScrollView::panel() const {
    return GetComponent<UIPanel>();
}

// The box starts inside out, so the first child added sets both corners. Inactive children and
// those with no size are skipped, and with none left the result is a default UIBounds.
UIBounds UIScrollView::ContentBounds() const {
    // The children only: a touch area on the panel's own object is not content.
    UIBounds b{{1e30f, 1e30f, 0}, {-1e30f, -1e30f, 0}};
    bool any = false;
    for (Transform* child : transform().Children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        UIBounds c = Widget::CalculateRelativeBounds(transform(), *child, false);
        if (c.size().x <= 0 && c.size().y <= 0) continue;
        b.Encapsulate(c.min);
        b.Encapsulate(c.max);
        any = true;
    }
    return any ? b : UIBounds{};
}

// The move that would bring the content back, limited to the scrolling axis; zero without a
// clipping panel.
Vector2 UIScrollView::ConstrainOffset() const {
    UIPanel* p = panel();
    if (!p || !p->clips()) return {};
    UIBounds b = ContentBounds();
    Vector2 off = p->CalculateConstrainOffset(b.min.xy(), b.max.xy());
    if (movement == UIScrollMovement::Horizontal) off.y = 0;
    if (movement == UIScrollMovement::Vertical) off.x = 0;
    // Panel space to the space the panel moves in.
    Vector3 s = transform().LocalScale();
    return {off.x * s.x, off.y * s.y};
}

// Unrestricted movement accepts a drag as soon as either axis overflows the clip region.
bool UIScrollView::WantsDrag() const {
    if (!disableDragIfFits) return true;
    UIPanel* p = panel();
    if (!p || !p->clips()) return true;
    Vector3 size = ContentBounds().size();
    Rect r = p->clipRect();
    bool fitsX = size.x <= r.width, fitsY = size.y <= r.height;
    if (movement == UIScrollMovement::Horizontal) return !fitsX;
    if (movement == UIScrollMovement::Vertical) return !fitsY;
    return !(fitsX && fitsY);
}

void UIScrollView::MoveRelative(Vector2 d) {
    if (movement == UIScrollMovement::Horizontal) d.y = 0;
    if (movement == UIScrollMovement::Vertical) d.x = 0;
    if (d.x == 0 && d.y == 0) return;
    Vector3 p = transform().LocalPosition();
    transform().SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
    if (UIPanel* pn = panel()) {
        Vector3 s = transform().LocalScale();
        // The clip offset is in the panel's own units, so the move is divided by the scale: 10
        // units at scale 2 shift it by 5. A zero scale leaves that axis alone.
        pn->clipOffset -= Vector2{s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0};
    }
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    Vector2 off = ConstrainOffset();
    // Compares the squared length, so a correction shorter than 0.01 units counts as being inside.
    if (off.SqrMagnitude() < 1e-4f) return false;
    if (instant)
        MoveRelative(off);
    else
        settling_ = true;
    return true;
}

void UIScrollView::OnPointerDragStart(const UIPointerEvent&) {
    dragging_ = true;
    // Grabbing the content stops a glide or spring still under way.
    settling_ = false;
    momentum_ = {};
}

void UIScrollView::OnPointerDrag(const UIPointerEvent& e) {
    const Transform* parent = transform().Parent();
    // The delta is turned into the parent's space, where the local position is expressed.
    Vector2 d = parent ? Widget::RootMatrixOf(*parent).Inverse().ApplyVector(e.delta) : e.delta;
    // Past the region's edge the content follows at half the pointer's speed.
    if (restrictWithinPanel) {
        Vector2 off = ConstrainOffset();
        if ((off.x > 0 && d.x < 0) || (off.x < 0 && d.x > 0)) d.x *= 0.5f;
        if ((off.y > 0 && d.y < 0) || (off.y < 0 && d.y > 0)) d.y *= 0.5f;
    }
    MoveRelative(d);
    // The floor on the time step keeps a very short frame from producing a huge velocity.
    float dt = std::max(Time::unscaledDeltaTime(), 1.0f / 120.0f);
    Vector2 v = d / dt * (momentumAmount / 35.0f);
    // Recent movement weighs most: from rest, a steady speed v gives 0.7v and then 0.91v.
    momentum_ = momentum_ * 0.3f + v * 0.7f;
}

void UIScrollView::OnPointerDragEnd(const UIPointerEvent&) {
    dragging_ = false;
    // Set even without momentum, since the content may have been let go outside the region.
    settling_ = true;
    if (momentumAmount <= 0.0f) momentum_ = {};
}

void UIScrollView::Update() {
    if (dragging_ || !settling_) return;
    float dt = Time::unscaledDeltaTime();
    if (momentum_.SqrMagnitude() > 1.0f) {
        MoveRelative(momentum_ * dt);
        // Exponential decay makes the glide independent of frame rate; about 41% of the speed is
        // left after 0.1 seconds.
        momentum_ *= std::exp(-9.0f * dt);
    } else {
        momentum_ = {};
    }
    if (restrictWithinPanel) {
        Vector2 off = ConstrainOffset();
        if (off.SqrMagnitude() > 0.25f) {
            // The spring wins against the momentum that carries the content out.
            if (off.x * momentum_.x < 0) momentum_.x = 0;
            if (off.y * momentum_.y < 0) momentum_.y = 0;
            // Covers a fraction of the remaining distance, about 19% per frame at 60 frames a
            // second with strength 13. Returning here keeps settling_ set for the next frame.
            MoveRelative(off * (1.0f - std::exp(-springStrength * dt)));
            return;
        }
        // Within half a unit the rest is closed in one step, as the spring alone would only
        // approach the edge.
        if (off.SqrMagnitude() > 0) MoveRelative(off);
    }
    if (momentum_.SqrMagnitude() <= 1.0f) settling_ = false;
}

}  // namespace engine
