/*
 * Turns a camera's transform, lens settings and viewport into matrices and point conversions, and
 * ties the camera to the render system. The conversions share one path: TargetSize picks the pixel
 * size, PixelRectIn places the viewport in it, and WorldToPixelMatrix puts the projection on top
 * of the view matrix. ScreenToWorldPoint undoes that projection by hand, so the two must change
 * together. Enabling registers the camera and disabling removes it; main and AllCameras search the
 * list this builds.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("backgroundBottomColor", &Camera::backgroundBottomColor)
        .Field("cullingMask", &Camera::cullingMask);
}

void Camera::OnEnable() {
    world().System<RenderSystem>().Register(*this);
}
void Camera::OnDisable() {
    // The render system may be absent here, in which case there is no list to leave.
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

void Camera::TargetSize(int& w, int& h) const {
    if (targetTexture) {
        w = targetTexture->width();
        h = targetTexture->height();
        return;
    }
    if (auto* rs = world().FindSystem<RenderSystem>(); rs && rs->target()) {
        w = rs->target()->width();
        h = rs->target()->height();
        return;
    }
    // At least 1x1, so callers have a size to divide by even when the screen reports zero.
    w = std::max(1, Screen::width());
    h = std::max(1, Screen::height());
}

// Rounds the edges rather than the size, so viewports sharing an edge meet without a gap or
// overlap. The y axis flips here: in an 800x600 target, rect {0, 0.5, 1, 0.5} gives bottom 300 and
// top 600, hence {0, 0, 800, 300}, the upper half.
IntRect Camera::PixelRectIn(int tw, int th) const {
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    float y0 = std::clamp(rect.y, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    int left = static_cast<int>(std::lround(x0 * tw)), right = static_cast<int>(std::lround(x1 * tw));
    int bottom = static_cast<int>(std::lround(y0 * th)), top = static_cast<int>(std::lround(y1 * th));
    return {left, th - top, std::max(0, right - left), std::max(0, top - bottom)};
}

IntRect Camera::pixelRect() const {
    int w, h;
    TargetSize(w, h);
    return PixelRectIn(w, h);
}

float Camera::aspect() const {
    // Zero or less means no override, which is how ResetAspect works.
    if (aspect_ > 0.0f) return aspect_;
    IntRect r = pixelRect();
    return r.h > 0 ? static_cast<float>(r.w) / r.h : 1.0f;
}

// The inverse of the camera's placement: a point p maps to inv * (p - c), so the translation
// column is -(inv * c). Scale is left out.
Matrix4x4 Camera::WorldToCameraMatrix() const {
    Vector3 c = transform().Position();
    Quaternion inv = transform().Rotation().Inverse();
    Matrix4x4 v = Matrix4x4::TRS({}, inv, Vector3::one());
    Vector3 t = inv * c;
    v.m[0][3] = -t.x;
    v.m[1][3] = -t.y;
    v.m[2][3] = -t.z;
    return v;
}

Matrix4x4 Camera::WorldToPixelMatrix() const {
    return WorldToPixelMatrix(pixelRect());
}

Matrix4x4 Camera::WorldToPixelMatrix(const IntRect& px) const {
    float hw = px.w * 0.5f, hh = px.h * 0.5f, cx = px.x + hw, cy = px.y + hh;
    float a = aspect();
    Matrix4x4 p;
    if (orthographic) {
        float size = std::max(1e-6f, orthographicSize);
        // Pixels per world unit. With size 5 and an 800x600 viewport this is 400 / (5 * 1.333) =
        // 60, matching 300 / 5 vertically; the minus sign below turns y downwards.
        p.m[0][0] = hw / (size * a);
        p.m[0][3] = cx;
        p.m[1][1] = -hh / size;
        p.m[1][3] = cy;
        p.m[2][2] = 1;
        p.m[3][3] = 1;
    } else {
        float f = 1.0f / std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad * 0.5f);
        p.m[0][0] = hw * f / a;
        // The centre sits in the z column because the divide by w, which equals z here, turns cx *
        // z back into cx.
        p.m[0][2] = cx;
        p.m[1][1] = -hh * f;
        p.m[1][2] = cy;
        p.m[2][2] = 1;
        p.m[3][2] = 1;
        p.m[3][3] = 0;
    }
    return p * WorldToCameraMatrix();
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    int tw, th;
    TargetSize(tw, th);
    IntRect px = PixelRectIn(tw, th);
    float w = 0;
    Vector3 s = WorldToPixelMatrix(px).MultiplyPoint(world, &w);
    // Depth comes from the view matrix, since a perspective divide reduces the projected z to z /
    // z = 1.
    float depth = WorldToCameraMatrix().MultiplyPoint3x4(world).z;
    return {s.x, th - s.y, depth};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    int tw, th;
    TargetSize(tw, th);
    IntRect px = PixelRectIn(tw, th);
    float hw = std::max(1e-6f, px.w * 0.5f), hh = std::max(1e-6f, px.h * 0.5f);
    // Offsets from the viewport centre, -1 to 1 across it. In a full 800x600 view, screen y 600
    // gives ny = -(0 - 300) / 300 = 1, the top edge.
    float nx = (screen.x - (px.x + hw)) / hw;
    float ny = -((th - screen.y) - (px.y + hh)) / hh;
    float a = aspect(), d = screen.z;
    Vector3 v;
    if (orthographic) {
        v = {nx * orthographicSize * a, ny * orthographicSize, d};
    } else {
        float t = std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad * 0.5f);
        v = {nx * d * t * a, ny * d * t, d};
    }
    return transform().Position() + transform().Rotation() * v;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    int tw, th;
    TargetSize(tw, th);
    IntRect px = PixelRectIn(tw, th);
    Vector3 s = WorldToScreenPoint(world);
    // The viewport's lower edge measured from the target's bottom, as screen points are; an empty
    // viewport yields 0 instead of dividing by zero.
    float bottom = static_cast<float>(th - (px.y + px.h));
    return {px.w > 0 ? (s.x - px.x) / px.w : 0.0f, px.h > 0 ? (s.y - bottom) / px.h : 0.0f, s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    int tw, th;
    TargetSize(tw, th);
    IntRect px = PixelRectIn(tw, th);
    float bottom = static_cast<float>(th - (px.y + px.h));
    return ScreenToWorldPoint({px.x + vp.x * px.w, bottom + vp.y * px.h, vp.z});
}

void Camera::Render() {
    auto& rs = world().System<RenderSystem>();
    if (!rs.graphics()) {
        Log::Error("Camera: nothing to render with (no render target)");
        return;
    }
    rs.RenderCamera(*this, *rs.graphics());
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    auto* rs = w->FindSystem<RenderSystem>();
    if (!rs) return nullptr;
    // With several matches, the first in the render system's list wins.
    for (Camera* c : rs->cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    // Cleared first, so the caller gets an empty list when there is no world or render system.
    out.clear();
    World* w = World::Current();
    if (!w) return;
    if (auto* rs = w->FindSystem<RenderSystem>()) out = rs->cameras();
}

}  // namespace engine
