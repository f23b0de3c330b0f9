#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBatch.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class Camera;
class DitheredGradient;
class Renderer;
struct Image;

struct CaptureOptions {
    // Cameras clear to transparent instead of their background, and the image keeps alpha (RGBA).
    bool transparentBackground = false;
    // The picture is this many times the target's size (1 to 8).
    int superSize = 1;
    // Draw the overlay passes (the UI) as well.
    bool includeOverlay = true;
};

// Draws the world each frame: every enabled camera in increasing depth (render-texture cameras first),
// each drawing its visible renderers back to front (see Renderer), then the overlay passes (the UI), then
// presents. The executable gives it a target (a window, or an offscreen surface when headless); without
// one, rendering is skipped.
//
//     auto& rs = world.System<RenderSystem>();
//     rs.CreateWindowTarget({});            // or rs.CreateOffscreenTarget(720, 1280) for --headless
//     ... world.Step(dt) draws and presents each frame ...
//     rs.CaptureToPng("last.png");          // --capture: the current state, as the last frame showed it
class RenderSystem : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    int Order() const override { return 100; }  // before the UI system's own pass (1000)
    void Render() override;

    // Targets. The Create functions keep the target; SetTarget borrows one (nullptr: none).
    RenderTarget* CreateWindowTarget(const RenderTarget::WindowOptions& options);
    RenderTarget* CreateOffscreenTarget(int width, int height);
    void SetTarget(RenderTarget* target);
    RenderTarget* target() const { return target_; }
    Graphics* graphics() const { return target_ ? &target_->graphics() : nullptr; }
    // Present after each frame's drawing (on by default).
    bool autoPresent = true;
    // Draw every frame (the default, for a window someone watches). Off, a frame is drawn only when
    // something needs the picture: Capture() draws the current state itself, and RequestFrame() has
    // the next frame drawn. Drawing changes nothing in the game, so a headless run turns it off.
    bool drawEveryFrame = true;
    void RequestFrame() { frameRequested_ = true; }
    // Whether this frame's Render() draws.
    bool DrawsThisFrame() const { return target_ && (drawEveryFrame || frameRequested_); }
    // Shape outlines get a one-pixel soft edge. It costs little on a window's GPU renderer and about a
    // third of the software rasteriser's time in a busy frame.
    bool edgeSmoothing = true;

    // Overlay passes, drawn after every camera in increasing order; returns an id for removal. During a
    // super-sized capture the Graphics is larger than the screen by overlayScale().
    int AddOverlayPass(std::function<void(Graphics&)> pass, int order = 0);
    void RemoveOverlayPass(int id);
    // Camera passes: drawn by every camera after its renderers, into its target and clipped to its pixel
    // rectangle (the UI of a root that a camera draws, for instance); returns an id for removal.
    using CameraPass = std::function<void(Camera&, Graphics&, const IntRect& pixels)>;
    int AddCameraPass(CameraPass pass);
    void RemoveCameraPass(int id);
    float overlayScale() const { return overlayScale_; }

    // Draws a whole frame (cameras and overlay) into the current render target of `g`, without presenting.
    void DrawFrame(Graphics& g, bool transparent = false, bool overlay = true);
    // Renders one camera into its target texture, or into `g`'s current target.
    void RenderCamera(Camera& camera, Graphics& g, bool transparent = false);

    // Renders the current state into an image now (the last frame as the player saw it, when called
    // between frames). False, with a logged error, without a target.
    bool Capture(Image& out, const CaptureOptions& options = {});
    bool CaptureToPng(const std::string& path, const CaptureOptions& options = {});

    // Registration by the components themselves.
    void Register(Renderer& r);
    void Unregister(Renderer& r);
    void Register(Camera& c);
    void Unregister(Camera& c);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }

    // Figures of the last frame.
    int drawnRenderers() const { return drawnRenderers_; }
    int triangles() const { return triangles_; }
    int drawCalls() const { return drawCalls_; }

private:
    struct Overlay {
        int id;
        int order;
        std::function<void(Graphics&)> pass;
    };
    struct SortItem {
        float z;
        int order;
        uint32_t seq;
        Renderer* renderer;
    };
    void ClearCamera(Camera& cam, Graphics& g, const IntRect& px, bool transparent);

    std::unique_ptr<RenderTarget> owned_;
    RenderTarget* target_ = nullptr;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> cameraOrder_;
    std::vector<SortItem> sorted_;
    std::vector<Overlay> overlays_;
    std::vector<std::pair<int, CameraPass>> cameraPasses_;
    RenderBatch batch_;
    std::unique_ptr<DitheredGradient> gradient_;  // the cameras' background
    int nextOverlayId_ = 1;
    uint32_t enableCounter_ = 0;
    float overlayScale_ = 1.0f;
    bool frameRequested_ = false;
    int drawnRenderers_ = 0;
    int triangles_ = 0;
    int drawCalls_ = 0;
    int screenW_ = 0;
    int screenH_ = 0;
};

}  // namespace engine
