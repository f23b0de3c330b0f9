#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/render/Graphics.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };

// A view of the world. Convention: the play plane is z = 0, larger z is farther from the viewer, and a
// camera with no rotation sits at negative z looking along +z, with +y up on screen. A perspective camera
// at z = -d shows a height of 2 d tan(fieldOfView / 2) of the play plane; an orthographic one shows
// 2 orthographicSize whatever its z.
//
// Screen points are in pixels of the camera's target, origin at the bottom left, with z the distance in
// front of the camera along its view direction (so ScreenToWorldPoint(x, y, d) is the point at that
// depth). Viewport points are the same in 0..1.
class Camera : public Component {
public:
    static void Reflect(TypeBuilder<Camera>& t);
    void OnEnable() override;
    void OnDisable() override;

    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // cameras render in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.02f, 0.04f, 0.08f, 1.0f};
    // When opaque, the clear is a vertical gradient from backgroundColor (top) to this (bottom).
    Color backgroundBottomColor = Color::clear();
    Rect rect{0, 0, 1, 1};  // normalised viewport, origin bottom left
    int cullingMask = -1;   // bit i: draws objects of layer i

    // Width over height; follows the viewport unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }

    // Renders into this texture instead of the screen; not owned.
    RenderTexture* targetTexture = nullptr;

    // Pixel rectangle in the target, origin top left; the target is targetTexture, else the render
    // system's target, else the screen's size.
    IntRect pixelRect() const;
    IntRect PixelRectIn(int targetWidth, int targetHeight) const;
    void TargetSize(int& width, int& height) const;
    int pixelWidth() const { return pixelRect().w; }
    int pixelHeight() const { return pixelRect().h; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // Maps world points to target pixels (origin top left, y down) after the divide by w; w is the view
    // depth for a perspective camera and 1 for an orthographic one.
    Matrix4x4 WorldToPixelMatrix() const;
    Matrix4x4 WorldToPixelMatrix(const IntRect& pixels) const;
    Matrix4x4 WorldToCameraMatrix() const;

    // Renders now into targetTexture (or the screen target), whatever `enabled` says.
    void Render();

    // The first enabled camera tagged "MainCamera" of the current world, or nullptr.
    static Camera* main();
    static void AllCameras(std::vector<Camera*>& out);

private:
    float aspect_ = 0.0f;
};

}  // namespace engine
