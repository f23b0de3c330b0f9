/*
 * Gives each UI element its rectangle, its anchored placement and its cached geometry.
 * RefreshLayout shows the order: anchors first, since they may resize the widget and mark it
 * changed, then Prepare, which calls the derived OnFill only when something changed. Sizes are
 * whole units and positions are floats, both measured in the parent's space for anchored widgets.
 * Enabled widgets are registered with the UI system of their world.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Widget::Reflect(TypeBuilder<Widget>& t) {
    t.Field("width", &Widget::width_)
        .Field("height", &Widget::height_)
        .Field("pivot", &Widget::pivot_)
        .Field("depth", &Widget::depth_)
        .Field("color", &Widget::color_)
        .Field("blend", &Widget::blend_)
        .Field("raycastTarget", &Widget::raycastTarget)
        .Field("leftAnchor", &Widget::leftAnchor)
        .Field("rightAnchor", &Widget::rightAnchor)
        .Field("bottomAnchor", &Widget::bottomAnchor)
        .Field("topAnchor", &Widget::topAnchor);
}

void Widget::SetWidth(int w) {
    w = std::max(0, w);
    // UpdateAnchors calls this repeatedly, so an unchanged width must not mark the geometry for a
    // rebuild.
    if (w == width_) return;
    width_ = w;
    changed_ = true;
}

void Widget::SetHeight(int h) {
    h = std::max(0, h);
    if (h == height_) return;
    height_ = h;
    changed_ = true;
}

void Widget::SetDimensions(int w, int h) {
    SetWidth(w);
    SetHeight(h);
}

void Widget::SetPivot(Pivot p) {
    if (p == pivot_) return;
    pivot_ = p;
    changed_ = true;
}

Vector2 Widget::PivotOffset(Pivot p) {
    int i = static_cast<int>(p);
    if (i < 0 || i > 8) i = 4;  // an unknown stored value counts as the centre
    int col = i % 3, row = i / 3;
    // Columns run left to right and rows top to bottom, while y points up. Right = 5 gives column
    // 2, row 1, so (1, 0.5).
    return {col * 0.5f, 1.0f - row * 0.5f};
}

void Widget::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
}

void Widget::SetAlpha(float a) {
    color_.a = Mathf::Clamp01(a);
}

Rect Widget::localRect() const {
    Vector2 po = pivotOffset();
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // The object's position is the pivot, so the rectangle is shifted back by it: 100 by 40 with a
    // top-left pivot spans x 0 to 100 and y -40 to 0.
    return {-po.x * w, -po.y * h, w, h};
}

void Widget::WorldCorners(Vector3 out[4]) const {
    Rect r = localRect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    out[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    out[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

// Offsets are added, never mirrored: an inset of 10 on all sides takes 10 for left and bottom but
// -10 for right and top.
void Widget::SetAnchor(SceneObject* target, int left, int bottom, int right, int top) {
    leftAnchor = {target, 0.0f, left};
    bottomAnchor = {target, 0.0f, bottom};
    rightAnchor = {target, 1.0f, right};
    topAnchor = {target, 1.0f, top};
}

namespace {
// The target's rectangle in `space` (the anchored widget's parent; nullptr for world space).
Rect TargetRect(SceneObject& target, const Transform* space) {
    Vector3 world[4];
    int n = 0;
    if (auto* w = target.GetComponent<Widget>()) {
        w->WorldCorners(world);
        n = 4;
    } else if (auto* root = target.GetComponent<UIRoot>()) {
        float hw = root->GetUIWidth() * 0.5f, hh = root->GetUIHeight() * 0.5f;
        const Transform& t = target.transform;
        world[0] = t.TransformPoint({-hw, -hh, 0});
        world[1] = t.TransformPoint({hw, hh, 0});
        n = 2;
    } else {
        // A target with neither a widget nor a root counts as a point, so `relative` has no effect
        // on it.
        world[0] = target.transform.Position();
        n = 1;
    }
    // Starts inside out so that the first point sets both ends. The result is the upright box
    // around the points in `space`, even when the target is rotated.
    Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (int i = 0; i < n; ++i) {
        Vector3 p = space ? space->InverseTransformPoint(world[i]) : world[i];
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

// Requires a live target, so UpdateAnchors calls it only for active anchors. With edges at 0 and
// 200, relative 0.5 and absolute 10 give 110.
float Edge(const UIAnchor& a, const Transform* space, bool horizontal) {
    Rect r = TargetRect(*a.target, space);
    float lo = horizontal ? r.xMin() : r.yMin();
    float hi = horizontal ? r.xMax() : r.yMax();
    return lo + (hi - lo) * a.relative + static_cast<float>(a.absolute);
}
}  // namespace

void Widget::UpdateAnchors() {
    if (!isAnchored()) return;
    const Transform* parent = transform().Parent();
    Vector3 pos = transform().LocalPosition();
    Vector2 po = pivotOffset();
    // Anchored widgets are placed in their parent's space; their own scale and rotation are not applied.
    bool l = leftAnchor.active(), r = rightAnchor.active();
    // Two anchored edges set the size as well as the position. Left 10 and right 210 give width
    // 200, and a centre pivot lands at 110. Crossed edges give width 0.
    if (l && r) {
        float left = Edge(leftAnchor, parent, true), right = Edge(rightAnchor, parent, true);
        int w = std::max(0, static_cast<int>(std::lround(right - left)));
        SetWidth(w);
        pos.x = left + po.x * static_cast<float>(w);
    } else if (l) {
        pos.x = Edge(leftAnchor, parent, true) + po.x * static_cast<float>(width_);
    } else if (r) {
        // One edge alone keeps the width: right 210, width 100 and a centre pivot give 160. With
        // neither edge anchored, x stays as it was.
        pos.x = Edge(rightAnchor, parent, true) - (1.0f - po.x) * static_cast<float>(width_);
    }
    bool b = bottomAnchor.active(), t = topAnchor.active();
    if (b && t) {
        float bottom = Edge(bottomAnchor, parent, false), top = Edge(topAnchor, parent, false);
        int h = std::max(0, static_cast<int>(std::lround(top - bottom)));
        SetHeight(h);
        pos.y = bottom + po.y * static_cast<float>(h);
    } else if (b) {
        pos.y = Edge(bottomAnchor, parent, false) + po.y * static_cast<float>(height_);
    } else if (t) {
        pos.y = Edge(topAnchor, parent, false) - (1.0f - po.y) * static_cast<float>(height_);
    }
    if (!(pos == transform().LocalPosition())) transform().SetLocalPosition(pos);
}

UIBounds Widget::CalculateRelativeBounds(const Transform& relativeTo, const Transform& content,
                                         bool considerInactive) {
    std::vector<Widget*> widgets;
    content.gameObject().GetComponentsInChildren<Widget>(widgets, considerInactive);
    UIBounds b{{1e30f, 1e30f, 0}, {-1e30f, -1e30f, 0}};
    bool any = false;
    for (Widget* w : widgets) {
        // The search filters by active objects; a disabled component on an active object has to be
        // skipped here.
        if (!considerInactive && !w->enabled()) continue;
        Vector3 corners[4];
        w->WorldCorners(corners);
        for (Vector3 c : corners) {
            Vector3 p = relativeTo.InverseTransformPoint(c);
            p.z = 0;
            b.Encapsulate(p);
        }
        any = true;
    }
    // Without this, an empty set would return the inside-out starting box.
    if (!any) return {};
    return b;
}

void Widget::RefreshLayout(SceneObject& top) {
    std::vector<Widget*> widgets;
    top.GetComponentsInChildren<Widget>(widgets, false);  // parents come before their children
    // Parents go first because a child anchored to its parent reads the parent's size and
    // position, which must be current by then.
    for (Widget* w : widgets) {
        if (!w->enabled()) continue;
        w->UpdateAnchors();
        UIRoot* r = w->root();
        // Without a root, or with a scale of zero, text and shapes are built at one pixel per
        // unit.
        float k = r ? r->pixelsPerUnit() : 0.0f;
        w->Prepare(k > 0.0f ? k : 1.0f);
    }
}

UIRoot* Widget::root() const {
    return gameObject().GetComponentInParent<UIRoot>();
}

UIMatrix Widget::RootMatrixOf(const Transform& from) {
    UIMatrix m;
    for (const Transform* t = &from; t; t = t->Parent()) {
        // Stops before the root's own transform, which is not part of the result. For a widget
        // under a panel under the root, the product is panel times widget, so the widget's map
        // applies first.
        if (t->gameObject().GetComponent<UIRoot>()) break;
        m = UIMatrix::Local(*t) * m;
    }
    return m;
}

void Widget::Prepare(float pixelsPerUnit) {
    // A new pixel density forces a rebuild even when nothing else changed.
    if (!changed_ && pixelsPerUnit == filledAt_) return;
    geometry_.Clear();
    OnFill(geometry_, pixelsPerUnit);
    // Cleared after OnFill, so a mark made during the fill does not cause another one.
    changed_ = false;
    filledAt_ = pixelsPerUnit;
}

void Widget::OnEnable() {
    world().System<UISystem>().RegisterWidget(*this);
}
void Widget::OnDisable() {
    // Uses the lookup that may return null, in which case there is nothing to unregister from.
    if (auto* s = world().FindSystem<UISystem>()) s->UnregisterWidget(*this);
}

}  // namespace engine
