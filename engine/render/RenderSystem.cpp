/*
 * Turns the registered cameras and renderers into a picture. Render follows the target's size and
 * passes its Graphics to DrawFrame, which orders the cameras; RenderCamera then filters, sorts and
 * draws the renderers for one camera. Capture sends the same DrawFrame into a temporary texture,
 * so screenshots and window frames share one path. The sort list and the batch are members reused
 * by each camera, so cameras must be drawn one after another, never nested. Renderers and cameras
 * are held as bare pointers and have to be unregistered before they are destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DitheredGradient.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {
// The lit shapes' view of the shader globals. Without a lighting core writing the ambient colour, the
// scene's own ambient light is used, so a bare scene is still visible.
SceneLighting ReadLighting() {
    const LightGlobals& id = RenderSettings::lightGlobals();
    SceneLighting l;
    l.ambient = id.ambient >= 0 && Shader::HasGlobal(id.ambient) ? Shader::GetGlobalColor(id.ambient)
                                                                 : RenderSettings::ambientLight();
    // A light needs all three ids; with one missing, the result carries the ambient colour and the
    // struct's defaults.
    if (id.color < 0 || id.range < 0 || id.position < 0) return l;
    Vector4 c = Shader::GetGlobalVector(id.color);
    float range = Shader::GetGlobalFloat(id.range);
    l.lightColor = {c.x, c.y, c.z, 1.0f};
    l.lightPos = Shader::GetGlobalVector(id.position).xyz();
    l.hasLight = range > 0.0f && (c.x > 0.0f || c.y > 0.0f || c.z > 0.0f);
    // A range of 4 gives 0.0625; a range of 0 gives 0 instead of a division by zero.
    l.invRangeSq = range > 0.0f ? 1.0f / (range * range) : 0.0f;
    return l;
}
}  // namespace

RenderSystem::RenderSystem() : gradient_(std::make_unique<DitheredGradient>()) {
    renderers_.reserve(1024);
    sorted_.reserve(1024);
    batch_.vertices.reserve(1 << 16);
    batch_.indices.reserve(1 << 17);
}

RenderSystem::~RenderSystem() {
    // A renderer may outlive the system: -1 marks it as unregistered, so a later Register accepts
    // it.
    for (Renderer* r : renderers_) r->systemIndex = -1;
}

RenderTarget* RenderSystem::CreateWindowTarget(const RenderTarget::WindowOptions& options) {
    auto t = RenderTarget::CreateWindow(options);
    if (!t) return nullptr;
    // Ownership moves before SetTarget runs, because SetTarget drops an owned target that differs
    // from its argument. On failure above, the current target stays in use.
    owned_ = std::move(t);
    SetTarget(owned_.get());
    return target_;
}

RenderTarget* RenderSystem::CreateOffscreenTarget(int width, int height) {
    auto t = RenderTarget::CreateOffscreen(width, height);
    if (!t) return nullptr;
    owned_ = std::move(t);
    SetTarget(owned_.get());
    return target_;
}

void RenderSystem::SetTarget(RenderTarget* target) {
    // Switching to a borrowed target or to none destroys the owned one. A borrowed target must
    // stay alive until it is replaced.
    if (owned_ && target != owned_.get()) owned_.reset();
    target_ = target;
    if (target_) {
        screenW_ = target_->width();
        screenH_ = target_->height();
        Screen::SetSize(screenW_, screenH_);
    }
}

int RenderSystem::AddOverlayPass(std::function<void(Graphics&)> pass, int order) {
    int id = nextOverlayId_++;
    Overlay o{id, order, std::move(pass)};
    // upper_bound lands after equal orders, so passes of the same order run in the order they were
    // added: with 0, 0, 10 present, another 0 goes in at index 2.
    auto it = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int ord, const Overlay& x) { return ord < x.order; });
    overlays_.insert(it, std::move(o));
    return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
    overlays_.erase(
        std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
        overlays_.end());
}

int RenderSystem::AddCameraPass(CameraPass pass) {
    // Overlay and camera passes draw their ids from one counter, but each must be removed through
    // its own function.
    int id = nextOverlayId_++;
    cameraPasses_.emplace_back(id, std::move(pass));
    return id;
}

void RenderSystem::RemoveCameraPass(int id) {
    std::erase_if(cameraPasses_, [id](const auto& p) { return p.first == id; });
}

void RenderSystem::Register(Renderer& r) {
    if (r.systemIndex >= 0) return;
    r.systemIndex = static_cast<int>(renderers_.size());
    // The sequence settles draw order between otherwise equal renderers. The index cannot do that,
    // since Unregister moves entries around.
    r.enableSequence = enableCounter_++;
    renderers_.push_back(&r);
}

void RenderSystem::Unregister(Renderer& r) {
    int i = r.systemIndex;
    // The pointer comparison ignores a renderer whose index does not belong to this list.
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[i] != &r) return;
    // Constant-time removal: the last entry fills the gap and learns its new index. Removing A
    // from A, B, C leaves C, B. The -1 is written last because r may itself be the last entry,
    // whose index has just been set again.
    renderers_[i] = renderers_.back();
    renderers_[i]->systemIndex = i;
    renderers_.pop_back();
    r.systemIndex = -1;
}

void RenderSystem::Register(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void RenderSystem::Unregister(Camera& c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end());
}

void RenderSystem::Render() {
    if (!target_) return;
    Graphics& g = target_->graphics();
    int w = target_->width(), h = target_->height();
    // Checked before the decision to draw, so the layout follows a resize even in frames that are
    // skipped.
    if (w != screenW_ || h != screenH_) {
        // The window was resized: the game and the UI lay out for the new size.
        screenW_ = w;
        screenH_ = h;
        Screen::SetSize(w, h);
    }
    if (!DrawsThisFrame()) return;
    // Reset before drawing, so a request made by a pass during this frame counts for the next one.
    frameRequested_ = false;
    DrawFrame(g, false, true);
    if (autoPresent) target_->Present();
}

void RenderSystem::ClearCamera(Camera& cam, Graphics& g, const IntRect& px, bool transparent) {
    if (transparent) {
        if (px.x == 0 && px.y == 0 && px.w == g.width() && px.h == g.height()) {
            g.Clear(Color::clear());
        } else {
            // Blending is off because a transparent fill blended over the old pixels would leave
            // them unchanged.
            g.SetBlendMode(BlendMode::None);
            g.FillRect(Rect(px.x, px.y, px.w, px.h), Color::clear());
            g.SetBlendMode(BlendMode::Alpha);
        }
        return;
    }
    if (cam.clearFlags != CameraClearFlags::SolidColor) return;
    Color top = cam.backgroundColor;
    top.a = 1.0f;
    // A bottom colour with zero alpha means no gradient: the top colour fills the whole rectangle.
    Color bottom = cam.backgroundBottomColor.a > 0.0f ? cam.backgroundBottomColor.WithAlpha(1.0f) : top;
    g.SetBlendMode(BlendMode::None);
    Vertex v[4] = {{float(px.x), float(px.y), top},
                   {float(px.x + px.w), float(px.y), top},
                   {float(px.x + px.w), float(px.y + px.h), bottom},
                   {float(px.x), float(px.y + px.h), bottom}};
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    bool whole = px.x == 0 && px.y == 0 && px.w == g.width() && px.h == g.height();
    const Texture* gradient = top == bottom ? nullptr : gradient_->Get(g, px.w, px.h, top, bottom);
    // A flat colour over the whole target is a plain clear. A flat part, or a gradient that could
    // not be made, becomes a quad whose corner colours are interpolated.
    if (top == bottom && whole)
        g.Clear(top);
    else if (!gradient)
        g.DrawTriangles(v, 4, quad, 6);
    else if (!whole || !g.ClearTo(*gradient))  // the usual case: one copy of the dithered picture
        g.DrawTexture(*gradient, Rect(float(px.x), float(px.y), float(px.w), float(px.h)));
    g.SetBlendMode(BlendMode::Alpha);
}

void RenderSystem::RenderCamera(Camera& cam, Graphics& g, bool transparent) {
    Texture* previous = g.renderTarget();
    if (cam.targetTexture) {
        // The camera is skipped when its texture cannot be made or selected, rather than drawn
        // over the current target.
        Texture* t = cam.targetTexture->TextureOn(g);
        if (!t || !g.SetRenderTarget(t)) return;
    }
    IntRect px = cam.PixelRectIn(g.width(), g.height());
    if (px.w <= 0 || px.h <= 0) {
        g.SetRenderTarget(previous);
        return;
    }
    ClearCamera(cam, g, px, transparent);
    g.PushClipRect(px);

    sorted_.clear();
    for (Renderer* r : renderers_) {
        SceneObject& o = r->gameObject();
        // Only the low five bits of the layer count, which keeps the shift in range: layer 3 needs
        // mask bit 8.
        if (!((cam.cullingMask >> (o.layer & 31)) & 1)) continue;
        sorted_.push_back({r->transform().Position().z, r->sortingOrder, r->enableSequence, r});
    }
    // Larger z is farther away and drawn first, so z 0 covers z 5. Sorting order and then enable
    // sequence break ties, which gives a repeatable order although std::sort is not stable.
    std::sort(sorted_.begin(), sorted_.end(), [](const SortItem& a, const SortItem& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });

    RenderContext ctx;
    ctx.camera = &cam;
    ctx.worldToPixel = cam.WorldToPixelMatrix(px);
    ctx.cameraPosition = cam.transform().Position();
    ctx.orthographic = cam.orthographic;
    // The huge negative value switches the near test off for orthographic cameras. The floor of
    // 1e-4 for the others keeps the divisor in EmitMesh above zero.
    ctx.nearClip = cam.orthographic ? -1e30f : std::max(1e-4f, cam.nearClipPlane);
    ctx.pixelRect = px;
    ctx.lighting = ReadLighting();
    ctx.batch = &batch_;
    ctx.aaPixels = edgeSmoothing ? 1.0f : 0.0f;
    batch_.Begin(g);
    for (const SortItem& it : sorted_) it.renderer->Draw(ctx);
    batch_.End();
    // Counts each renderer that passed the layer mask, even if it then drew nothing. The figures
    // add up over cameras until DrawFrame resets them.
    drawnRenderers_ += static_cast<int>(sorted_.size());
    triangles_ += batch_.triangles();
    drawCalls_ += batch_.drawCalls();
    for (size_t i = 0; i < cameraPasses_.size(); ++i) cameraPasses_[i].second(cam, g, px);

    g.PopClipRect();
    if (cam.targetTexture) g.SetRenderTarget(previous);
}

void RenderSystem::DrawFrame(Graphics& g, bool transparent, bool overlay) {
    drawnRenderers_ = triangles_ = drawCalls_ = 0;
    // Sorting a copy leaves cameras_ in registration order, which decides between cameras of equal
    // depth.
    cameraOrder_ = cameras_;
    // Texture cameras come first so that the others can show their pictures in the same frame. A
    // texture camera at depth 5 precedes plain ones at -1 and 0.
    auto before = [](const Camera* a, const Camera* b) {
        if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr))
            return a->targetTexture != nullptr;
        return a->depth < b->depth;
    };
    // A stable insertion sort: there are only a few cameras, and std::stable_sort takes a heap buffer
    // every frame.
    for (size_t i = 1; i < cameraOrder_.size(); ++i) {
        Camera* c = cameraOrder_[i];
        size_t j = i;
        for (; j > 0 && before(c, cameraOrder_[j - 1]); --j) cameraOrder_[j] = cameraOrder_[j - 1];
        cameraOrder_[j] = c;
    }
    bool cleared = false;
    for (Camera* c : cameraOrder_) {
        if (!c->isActiveAndEnabled()) continue;
        // Cleared once, before the first camera without a texture; later cameras draw over earlier
        // ones.
        if (!c->targetTexture && !cleared) {
            // Whatever no camera covers starts black (or transparent).
            g.Clear(transparent ? Color::clear() : Color::black());
            cleared = true;
        }
        RenderCamera(*c, g, transparent && !c->targetTexture);
    }
    // Without such a camera the overlay still needs a cleared background.
    if (!cleared) g.Clear(transparent ? Color::clear() : Color::black());
    if (overlay) {
        for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i].pass(g);
        // A pass may leave another blend mode set, so the usual one is restored.
        g.SetBlendMode(BlendMode::Alpha);
    }
}

bool RenderSystem::Capture(Image& out, const CaptureOptions& options) {
    if (!target_) {
        Log::Error("RenderSystem: cannot capture without a render target");
        return false;
    }
    Graphics& g = target_->graphics();
    // A 720x1280 target at superSize 2 gives 1440x2560; a value outside 1 to 8 is clamped.
    int scale = std::clamp(options.superSize, 1, 8);
    int w = target_->width() * scale, h = target_->height() * scale;
    auto tex = g.CreateRenderTexture(w, h);
    if (!tex) return false;
    Texture* previous = g.renderTarget();
    if (!g.SetRenderTarget(tex.get())) return false;
    overlayScale_ = static_cast<float>(scale);
    DrawFrame(g, options.transparentBackground, options.includeOverlay);
    overlayScale_ = 1.0f;
    // Pixels are read while the temporary texture is still the render target; the previous target
    // returns before the texture is destroyed.
    bool ok = g.ReadPixels(out, options.transparentBackground);
    g.SetRenderTarget(previous);
    return ok;
}

bool RenderSystem::CaptureToPng(const std::string& path, const CaptureOptions& options) {
    Image img;
    if (!Capture(img, options)) return false;
    return img.WritePng(path);
}

}  // namespace engine
