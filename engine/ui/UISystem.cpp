/*
 * Lays out the widget trees under the UI roots, draws them in batches and sends pointer events to
 * the components they hit. LayoutRoots walks the trees into items_ and clips_ and sorts the items
 * into drawing order; Emit makes vertices and batches of them, and DrawBatches submits these. Hit
 * tests lay out for the screen and search the same list from its end. As the lists are shared, a
 * camera's layout replaces the screen's, and each user has to lay out first. Pointer events enter
 * through the interceptor that Connect installs.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {
// Sets the current touch id for the length of a dispatch.
struct TouchScope {
    int& slot;
    int saved;
    TouchScope(int& s, int id) : slot(s), saved(s) { slot = id; }
    // Puts back the former id, not a fixed one, because a handler can start another dispatch
    // inside this one.
    ~TouchScope() { slot = saved; }
};

bool HasReceiver(const SceneObject& o) {
    for (auto& c : o.Components())
        if (auto* r = dynamic_cast<UIEventReceiver*>(c.get()); r && r->isActiveAndEnabled()) return true;
    return false;
}

// The object whose interactive components answer a touch on `o`: itself or its nearest ancestor that
// has some, below the UI root.
SceneObject* ResolveReceiver(SceneObject* o) {
    for (SceneObject* cur = o; cur;
         cur = cur->transform.Parent() ? &cur->transform.Parent()->gameObject() : nullptr) {
        if (cur->GetComponent<UIRoot>()) return nullptr;
        if (HasReceiver(*cur)) return cur;
    }
    return nullptr;
}

// Calls `f` on the object's active receivers, from a list of references taken beforehand: a
// handler may add or remove components, which would upset a walk over Components() itself. Each
// receiver is checked again just before its call, so one that an earlier handler destroyed or
// disabled is passed over. A null object is ignored.
template <typename F>
void ForReceivers(SceneObject* o, F&& f) {
    if (!o) return;
    std::vector<Ref<UIEventReceiver>> list;
    for (auto& c : o->Components())
        if (auto* r = dynamic_cast<UIEventReceiver*>(c.get()); r && r->isActiveAndEnabled())
            list.emplace_back(r);
    for (auto& r : list)
        if (UIEventReceiver* live = r.Get(); live && live->isActiveAndEnabled()) f(*live);
}

// Finds the nearest object, from `o` upwards, with an active receiver that wants drags. A press on
// a button inside a draggable list can thus drag the list. Null when the UI root or the top of the
// tree comes first.
SceneObject* DragReceiver(SceneObject* o) {
    for (SceneObject* cur = o; cur;
         cur = cur->transform.Parent() ? &cur->transform.Parent()->gameObject() : nullptr) {
        if (cur->GetComponent<UIRoot>()) return nullptr;
        for (auto& c : cur->Components())
            if (auto* r = dynamic_cast<UIEventReceiver*>(c.get());
                r && r->isActiveAndEnabled() && r->WantsDrag())
                return cur;
    }
    return nullptr;
}

// Rectangles that do not meet give size zero, not a negative one: x from 0 to 10 and from 20 to 30
// give a width of max(0, 10 - 20) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

UISystem::UISystem() {
    Connect();
}
UISystem::~UISystem() = default;

int UISystem::CurrentTouchId() {
    World* w = World::Current();
    UISystem* s = w ? w->FindSystem<UISystem>() : nullptr;
    return s ? s->currentTouch_ : -1;
}

UILocalization& UISystem::Localization() {
    return World::Get().System<UISystem>().localization_;
}

// --- registration ---

void UISystem::RegisterWidget(Widget& w) {
    // A widget and a panel on the same object share one node, so Visit needs a single lookup for
    // both.
    nodes_[&w.gameObject()].widget = &w;
}
void UISystem::UnregisterWidget(Widget& w) {
    auto it = nodes_.find(&w.gameObject());
    // Only the widget that holds the entry may clear it; when another has taken its place, a late
    // call changes nothing. The node itself goes once it has neither widget nor panel.
    if (it == nodes_.end() || it->second.widget != &w) return;
    it->second.widget = nullptr;
    if (!it->second.panel) nodes_.erase(it);
}
void UISystem::RegisterPanel(UIPanel& p) {
    nodes_[&p.gameObject()].panel = &p;
}
void UISystem::UnregisterPanel(UIPanel& p) {
    auto it = nodes_.find(&p.gameObject());
    if (it == nodes_.end() || it->second.panel != &p) return;
    it->second.panel = nullptr;
    if (!it->second.widget) nodes_.erase(it);
}
void UISystem::RegisterRoot(UIRoot& r) {
    if (std::find(roots_.begin(), roots_.end(), &r) == roots_.end()) roots_.push_back(&r);
}
void UISystem::UnregisterRoot(UIRoot& r) {
    std::erase(roots_, &r);
}

// --- layout ---

void UISystem::EarlyUpdate() {
    Connect();
}

// Runs from the constructor and again from EarlyUpdate, because the render system or the input may
// not exist yet at first. Each half connects once: overlayPass_ and inputConnected_ remember that
// it is done.
void UISystem::Connect() {
    World* w = World::Current();
    if (!w) return;
    if (!overlayPass_)
        if (auto* rs = w->FindSystem<RenderSystem>()) {
            overlayPass_ = rs->AddOverlayPass([this](Graphics& g) { Draw(g); });
            cameraPass_ = rs->AddCameraPass(
                [this](Camera& cam, Graphics& g, const IntRect& px) { DrawForCamera(cam, g, px); });
        }
    if (!inputConnected_)
        if (auto* in = w->FindSystem<Input>()) {
            inputConnected_ = true;
            in->SetPointerInterceptor([this](const PointerEvent& e) {
                switch (e.phase) {
                    case PointerPhase::Down:
                        return PointerDown(e.id, e.topLeft);
                    case PointerPhase::Move:
                        return PointerMove(e.id, e.topLeft);
                    case PointerPhase::Up:
                        return PointerUp(e.id, e.topLeft);
                    case PointerPhase::Cancel: {
                        // Asked before CancelPointer, which removes the pointer and would make the
                        // answer false.
                        bool had = IsPointerCaptured(e.id);
                        CancelPointer(e.id);
                        return had;
                    }
                }
                return false;
            });
        }
}

void UISystem::Render() {
    // Drawing through the overlay pass lays out already; in a frame that is not drawn lay out anyway,
    // so that sizes, anchors and texts stay current for the game.
    World* w = World::Current();
    if (w && w->time.frameCount == drawnFrame_) return;
    auto* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
    if (rs && rs->DrawsThisFrame() && overlayPass_) return;
    Layout();
}

void UISystem::Layout() {
    Layout(Screen::width(), Screen::height());
}

void UISystem::Layout(int pixelWidth, int pixelHeight) {
    LayoutRoots(pixelWidth, pixelHeight, nullptr);
}

// Rebuilds the item and clip lists from nothing. Without a camera it takes the roots that no
// camera draws; with one, just the roots bound to that camera.
void UISystem::LayoutRoots(int pixelWidth, int pixelHeight, const Camera* camera) {
    items_.clear();
    clips_.clear();
    order_ = 0;
    panelCounter_ = 0;
    layoutW_ = pixelWidth;
    layoutH_ = pixelHeight;
    std::vector<UIRoot*> roots = roots_;  // a label's layout cannot add roots, but stay safe
    for (size_t ri = 0; ri < roots.size(); ++ri) {
        UIRoot* root = roots[ri];
        if (!root->isActiveAndEnabled() || (camera ? root->camera.Get() != camera : root->drawnByCamera()))
            continue;
        root->SetScreenSize(pixelWidth, pixelHeight);
        if (!root->hasScreen()) continue;  // minimised: nothing to lay out for
        Context ctx;
        ctx.rootIndex = static_cast<int>(ri);
        ctx.root = root;
        ctx.pixelsPerUnit = root->pixelsPerUnit();
        UIMatrix identity;
        // The size is read at each turn, so the loop follows a child list that changes during the
        // walk.
        for (size_t i = 0; i < root->transform().Children().size(); ++i)
            Visit(*root->transform().Children()[i], identity, ctx);
    }
    // Widget depth counts only within a panel: depth 100 in a panel of depth 0 lies beneath depth
    // 1 in a panel of depth 1. panelOrder keeps the widgets of two equally deep panels apart. The
    // visit number `order` is unique, so there are no ties and equal depths draw in tree order,
    // later ones on top.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.rootIndex != b.rootIndex) {
            if (a.root->sortingOrder != b.root->sortingOrder)
                return a.root->sortingOrder < b.root->sortingOrder;
            return a.rootIndex < b.rootIndex;
        }
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        if (a.panelOrder != b.panelOrder) return a.panelOrder < b.panelOrder;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    for (size_t i = 0; i < items_.size(); ++i) items_[i].widget->drawOrder_ = static_cast<int>(i);
}

// Walks the tree depth first. The context is copied at each level, so what a panel or widget
// changes reaches its descendants but not its siblings. An inactive or dying object drops its
// whole subtree.
void UISystem::Visit(Transform& t, const UIMatrix& parent, const Context& ctx) {
    SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy() || o.IsDestroying()) return;
    Node node;
    if (auto it = nodes_.find(&o); it != nodes_.end()) node = it->second;
    Widget* w = node.widget;
    // Comes before the matrix, which is built from the transform that the anchors may change.
    if (w && w->isAnchored()) w->UpdateAnchors();
    UIMatrix m = parent * UIMatrix::Local(t);
    Context c = ctx;
    if (UIPanel* p = node.panel) {
        c.panelDepth = p->depth;
        // A nested panel replaces the outer one's depth and order and so sorts on its own, but its
        // alpha multiplies with the outer alpha and its clip is cut down to the outer clip.
        c.panelOrder = ++panelCounter_;
        c.alpha *= p->alpha;
        if (p->clips()) {
            Rect r = p->clipRect();
            // The panel may be rotated, so all four corners are transformed and the clip becomes
            // the upright rectangle around them.
            Vector2 corners[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.yMin()}), m.Apply(r.max()),
                                  m.Apply({r.xMin(), r.yMax()})};
            Vector2 mn = corners[0], mx = corners[0];
            for (Vector2 q : corners) {
                mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
                mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
            }
            Rect clip = Rect::MinMax(mn, mx);
            if (ctx.clip >= 0) clip = Intersect(clip, clips_[static_cast<size_t>(ctx.clip)]);
            clips_.push_back(clip);
            c.clip = static_cast<int>(clips_.size()) - 1;
        }
    }
    if (w) {
        w->Prepare(c.pixelsPerUnit);
        // Alpha always passes on to the children, colour only from widgets whose passesColor() is
        // true. When the geometry already carries the widget's colour, the tint leaves it out, or
        // it would be multiplied in twice. An inherited alpha of 0.5 and an own alpha of 0.5 draw
        // the widget at 0.25, and its children start from 0.25.
        Color own = w->color();
        Color tint =
            w->geometryCarriesColor() ? c.tint : Color(c.tint.r * own.r, c.tint.g * own.g, c.tint.b * own.b);
        tint.a = c.alpha * own.a;
        items_.push_back(
            {w, c.root, m, tint, c.rootIndex, c.panelDepth, c.panelOrder, w->depth(), order_++, c.clip});
        c.alpha *= own.a;
        if (w->passesColor()) c.tint = Color(c.tint.r * own.r, c.tint.g * own.g, c.tint.b * own.b);
    }
    const auto& kids = t.Children();
    for (size_t i = 0; i < kids.size(); ++i) Visit(*kids[i], m, c);
}

// --- drawing ---

void UISystem::Emit(const IntRect& area) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    // Root space has its origin in the middle of the area; this is that centre in pixels.
    float hw = area.x + area.w * 0.5f, hh = area.y + area.h * 0.5f;
    for (const Item& it : items_) {
        const UIGeometry& g = it.widget->geometry();
        // A fully transparent item is not drawn, but it stays in items_ and can still stop a
        // touch.
        if (g.empty() || it.tint.a <= 0.0f) continue;
        const UIImage* image = it.widget->image();
        Atlas* atlas = image ? nullptr : it.widget->atlasTexture();
        int blend = static_cast<int>(it.widget->blend());
        if (batches_.empty() || batches_.back().image != image || batches_.back().atlas != atlas ||
            batches_.back().clip != it.clip || batches_.back().blend != blend) {
            batches_.push_back({image, atlas, it.clip, blend, static_cast<int>(vertices_.size()), 0,
                                static_cast<int>(indices_.size()), 0});
        }
        Batch& b = batches_.back();
        // In an area of 800 by 600 at the origin with k = 2, the root point (100, 50) lands at x =
        // 400 + 200 = 600 and y = 300 - 100 = 200.
        float k = it.root->pixelsPerUnit();
        // Root space to pixels, y down.
        UIMatrix s{k * it.matrix.a,  -k * it.matrix.b,      k * it.matrix.c,
                   -k * it.matrix.d, hw + k * it.matrix.tx, hh - k * it.matrix.ty};
        // Only the origin is rounded, so the widget sits on whole pixels and keeps its size.
        if (it.widget->snapsToPixels() && it.matrix.IsAxisAligned()) {
            s.tx = std::round(s.tx);
            s.ty = std::round(s.ty);
        }
        // Indices count from the batch's first vertex, because DrawBatches passes the vertices
        // from v0 on. After two items of 4 vertices in the same batch, the third starts at 8.
        int base = static_cast<int>(vertices_.size()) - b.v0;
        for (const UIGeometry::V& v : g.vertices) {
            Vector2 p = s.Apply(v.pos);
            Color c{v.color.r * it.tint.r, v.color.g * it.tint.g, v.color.b * it.tint.b,
                    v.color.a * it.tint.a};
            vertices_.emplace_back(p.x, p.y, c, v.uv.x, v.uv.y);
        }
        for (int i : g.indices) indices_.push_back(base + i);
        b.vcount += static_cast<int>(g.vertices.size());
        b.icount += static_cast<int>(g.indices.size());
    }
}

void UISystem::Draw(Graphics& g) {
    World* world = World::Current();
    uint64_t frame = world ? world->time.frameCount : 0;
    // Render compares this number and skips its own layout for a frame that has been drawn.
    drawnFrame_ = frame;
    Layout(g.width(), g.height());
    IntRect area{0, 0, layoutW_, layoutH_};
    Emit(area);
    renderer_.Begin(g, frame);
    DrawBatches(g, area);
    // Hidden labels give their textures back after a while; they keep their pixels to upload again.
    if (frame % 60 == 0) renderer_.Sweep(300);
}

void UISystem::DrawForCamera(Camera& camera, Graphics& g, const IntRect& pixels) {
    bool drawsAny = false;
    // Tested first, so that a camera without UI leaves the current lists as they are.
    for (const UIRoot* r : roots_) drawsAny |= r->camera.Get() == &camera && r->isActiveAndEnabled();
    if (!drawsAny || pixels.w <= 0 || pixels.h <= 0) return;
    // The screen's layout is made afresh before its next use (the overlay pass, a hit test).
    LayoutRoots(pixels.w, pixels.h, &camera);
    // The layout knows only the size; the place of the camera's rectangle enters here, through its
    // centre.
    Emit(pixels);
    World* world = World::Current();
    renderer_.Begin(g, world ? world->time.frameCount : 0);
    DrawBatches(g, pixels);
}

void UISystem::DrawBatches(Graphics& g, const IntRect& area) {
    drawCalls_ = 0;
    float hw = area.x + area.w * 0.5f, hh = area.y + area.h * 0.5f;
    int activeClip = -1;
    BlendMode savedBlend = g.blendMode();
    for (const Batch& b : batches_) {
        // A clip of -1 means none. Each clip is already cut down to those around it, so one at a
        // time on the stack is enough.
        if (b.clip != activeClip) {
            if (activeClip >= 0) g.PopClipRect();
            activeClip = b.clip;
            if (activeClip >= 0) {
                // Clip regions are in root space; the batch's first item tells which root.
                const Rect& r = clips_[static_cast<size_t>(activeClip)];
                float k = 1.0f;
                for (const Item& it : items_)
                    if (it.clip == activeClip) {
                        k = it.root->pixelsPerUnit();
                        break;
                    }
                // Rounds outwards, so that partly covered edge pixels stay visible. As y flips,
                // yMax gives the upper row: with hh = 300 and k = 1, y from -10.5 to 50.5 becomes
                // the rows from 249 to 311.
                int x0 = static_cast<int>(std::floor(hw + r.xMin() * k));
                int y0 = static_cast<int>(std::floor(hh - r.yMax() * k));
                int x1 = static_cast<int>(std::ceil(hw + r.xMax() * k));
                int y1 = static_cast<int>(std::ceil(hh - r.yMin() * k));
                g.PushClipRect({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
            }
        }
        g.SetBlendMode(b.blend == static_cast<int>(UIBlend::Additive) ? BlendMode::Additive
                                                                      : BlendMode::Alpha);
        const Texture* tex = b.image   ? renderer_.TextureFor(*b.image)
                             : b.atlas ? b.atlas->TextureOn(g)
                                       : nullptr;
        // A batch with neither image nor atlas is drawn untextured; one that has either but gets
        // no texture is skipped.
        if ((b.image || b.atlas) && !tex) continue;
        g.DrawTriangles(vertices_.data() + b.v0, b.vcount, indices_.data() + b.i0, b.icount, tex);
        ++drawCalls_;
    }
    // Leaves the clip stack and the blend mode as they were for whoever draws next.
    if (activeClip >= 0) g.PopClipRect();
    g.SetBlendMode(savedBlend);
}

// --- pointer ---

UIRoot* UISystem::RootFor(Vector2) const {
    for (UIRoot* r : roots_)
        if (r->isActiveAndEnabled() && r->hasScreen() && !r->drawnByCamera()) return r;
    return nullptr;
}

Widget* UISystem::HitTest(Vector2 pixel) {
    return HitTestExcluding(pixel, nullptr);
}

Widget* UISystem::HitTestExcluding(Vector2 pixel, const SceneObject* exclude) {
    // Lay out afresh for the screen the pointer is on, so that a touch meets the UI as it stands now.
    Layout();
    // The items are in drawing order, so going backwards meets the topmost widget first.
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        Widget* w = it.widget;
        // Touches stop at widgets marked so and at widgets of interactive objects (a button's label
        // and background included, whichever carries the button).
        if (!w->raycastTarget && !ResolveReceiver(&w->gameObject())) continue;
        // PointerUp passes the dragged object here, as it would otherwise cover the surface it is
        // dropped on.
        if (exclude && w->transform().IsChildOf(exclude->transform)) continue;
        Vector2 ui = it.root->ScreenToUI(pixel);
        if (it.clip >= 0 && !clips_[static_cast<size_t>(it.clip)].Contains(ui)) continue;
        // Testing in the widget's own space makes the hit exact for rotated and scaled widgets
        // too.
        Vector2 local = it.matrix.Inverse().Apply(ui);
        if (w->localRect().Contains(local)) return w;
    }
    return nullptr;
}

UISystem::Pointer* UISystem::FindPointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool UISystem::IsPointerCaptured(int id) const {
    for (auto& p : pointers_)
        if (p.id == id) return true;
    return false;
}

// Positions are in the units of the root, or in pixels once the root is gone. The delta counts
// from lastUI, which PointerMove updates after its handlers have run.
UIPointerEvent UISystem::MakeEvent(const Pointer& p, Vector2 pixel) const {
    UIPointerEvent e;
    e.touchId = p.id;
    e.screenPosition = pixel;
    e.root = p.root.Get();
    e.position = e.root ? e.root->ScreenToUI(pixel) : pixel;
    e.delta = e.position - p.lastUI;
    e.pressPosition = p.pressUI;
    return e;
}

bool UISystem::PointerDown(int id, Vector2 pixel) {
    // A new press under a known id first ends the old one, so that its control gets its release.
    CancelPointer(id);
    Widget* hit = HitTest(pixel);
    // Nothing is captured without a hit, so later moves and the release of this id return false as
    // well.
    if (!hit) return false;
    Pointer p;
    p.id = id;
    p.root = hit->root();
    p.pressed = ResolveReceiver(&hit->gameObject());
    p.pressPixel = p.lastPixel = pixel;
    p.pressUI = p.lastUI = p.root ? p.root->ScreenToUI(pixel) : pixel;
    // Stored before the handlers run, so that one of them can cancel this very pointer. The event
    // is built from the local copy, as handlers may change pointers_.
    pointers_.push_back(p);
    if (SceneObject* target = p.pressed.Get()) {
        TouchScope scope(currentTouch_, id);
        UIPointerEvent e = MakeEvent(p, pixel);
        ForReceivers(target, [&](UIEventReceiver& r) { r.OnPointerPress(e); });
    }
    // True even without a receiver: a plain raycastTarget widget still keeps the touch.
    return true;
}

bool UISystem::PointerMove(int id, Vector2 pixel) {
    Pointer* found = FindPointer(id);
    if (!found) {
        // Negative ids belong to the mouse, which hovers without being pressed.
        if (id < 0) UpdateHover(pixel, true);
        return false;
    }
    Pointer p = *found;  // handlers may press or release pointers
    TouchScope scope(currentTouch_, id);
    UIPointerEvent e = MakeEvent(p, pixel);
    if (!p.dragging) {
        float threshold = id < 0 ? mouseDragThreshold : touchDragThreshold;
        // Measured in pixels from the press and not from the last move, so slow movement adds up.
        // If nothing wants the drag, the pointer stays a press and can still click.
        if (Vector2::Distance(pixel, p.pressPixel) > threshold) {
            if (SceneObject* dt = DragReceiver(p.pressed.Get())) {
                p.dragging = true;
                p.dragTarget = dt;
                // The press turns into a drag of something else: the pressed control lets go, no click.
                if (dt != p.pressed.Get())
                    ForReceivers(p.pressed.Get(), [&](UIEventReceiver& r) { r.OnPointerRelease(e); });
                ForReceivers(dt, [&](UIEventReceiver& r) { r.OnPointerDragStart(e); });
            }
        }
    }
    // The move that starts a drag also delivers the first OnPointerDrag, with the same event.
    if (p.dragging) ForReceivers(p.dragTarget.Get(), [&](UIEventReceiver& r) { r.OnPointerDrag(e); });
    p.lastPixel = pixel;
    p.lastUI = e.position;
    // Written back only if the pointer still exists; one that a handler released or cancelled must
    // not return.
    if (Pointer* again = FindPointer(id)) *again = p;
    return true;
}

bool UISystem::PointerUp(int id, Vector2 pixel) {
    Pointer* found = FindPointer(id);
    if (!found) return false;
    Pointer p = *found;
    // Removed before the handlers run, so they see the pointer as released, and a new press they
    // make under the same id is not erased.
    std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
    TouchScope scope(currentTouch_, id);
    UIPointerEvent e = MakeEvent(p, pixel);
    if (p.dragging) {
        // The order is drag end, drop, release. Any handler may destroy the dragged object, so the
        // reference is read again before each further use.
        SceneObject* dragged = p.dragTarget.Get();
        ForReceivers(dragged, [&](UIEventReceiver& r) { r.OnPointerDragEnd(e); });
        if ((dragged = p.dragTarget.Get())) {
            Widget* under = HitTestExcluding(pixel, dragged);
            SceneObject* surface = under ? ResolveReceiver(&under->gameObject()) : nullptr;
            if (surface && (dragged = p.dragTarget.Get()))
                ForReceivers(surface, [&](UIEventReceiver& r) {
                    if (SceneObject* d = p.dragTarget.Get()) r.OnPointerDrop(e, *d);
                });
        }
        // If something else was dragged, the pressed object got its release when the drag began.
        // Only an object that was itself dragged is released here, so no press is released twice.
        if (p.dragTarget.Get() == p.pressed.Get())
            ForReceivers(p.pressed.Get(), [&](UIEventReceiver& r) { r.OnPointerRelease(e); });
    } else if (SceneObject* pressed = p.pressed.Get()) {
        ForReceivers(pressed, [&](UIEventReceiver& r) { r.OnPointerRelease(e); });
        // A click needs the same receiver under the pointer at press and release. The test runs
        // after OnPointerRelease, whose handlers may have moved or removed the object.
        Widget* under = HitTest(pixel);
        SceneObject* released = under ? ResolveReceiver(&under->gameObject()) : nullptr;
        if (released && released == p.pressed.Get())
            ForReceivers(released, [&](UIEventReceiver& r) { r.OnPointerClick(e); });
    }
    // Moves of a pressed pointer do not update the hover, so it is brought up to date here.
    if (id < 0) UpdateHover(pixel, true);
    return true;
}

// Ends a pointer without a drop or a click. Drag end and release follow the same rule as in
// PointerUp, so controls can return to rest. An unknown id does nothing.
void UISystem::CancelPointer(int id) {
    Pointer* found = FindPointer(id);
    if (!found) return;
    Pointer p = *found;
    std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
    TouchScope scope(currentTouch_, id);
    UIPointerEvent e = MakeEvent(p, p.lastPixel);
    if (p.dragging) ForReceivers(p.dragTarget.Get(), [&](UIEventReceiver& r) { r.OnPointerDragEnd(e); });
    if (!p.dragging || p.dragTarget.Get() == p.pressed.Get())
        ForReceivers(p.pressed.Get(), [&](UIEventReceiver& r) { r.OnPointerRelease(e); });
}

void UISystem::UpdateHover(Vector2 pixel, bool mouse) {
    if (!mouse) return;
    Widget* hit = HitTest(pixel);
    SceneObject* over = hit ? ResolveReceiver(&hit->gameObject()) : nullptr;
    SceneObject* old = hovered_.Get();
    // Moving between a button's label and its background finds the same object and raises nothing.
    if (over == old) return;
    // Stored before the handlers run, so a hover update from inside one compares with the new
    // object. The old object is left before the new one is entered.
    hovered_ = over;
    ForReceivers(old, [](UIEventReceiver& r) { r.OnPointerHover(false); });
    ForReceivers(over, [](UIEventReceiver& r) { r.OnPointerHover(true); });
}

}  // namespace engine
