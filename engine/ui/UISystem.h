#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UILocalization.h"
#include "engine/ui/UIMatrix.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

class Camera;
class Widget;
class UIPanel;
class UIRoot;
class SceneObject;
struct UIImage;
class Atlas;

// Lays out and draws every UI root after the world, and gives the pointer to the UI before any gesture
// sees it. Each frame it walks the trees under the roots once: anchors, label text, the map of each
// widget to the screen, inherited alpha and tint, panels' clip regions; then it sorts the widgets by
// panel depth and widget depth (tree order breaks ties) and draws them in batches. A widget that has
// not changed only has its cached triangles mapped to pixels.
//
// Pointer entry points take pixel positions (origin top left). A press that lands on a widget that
// takes touches belongs to the UI until it is released: PointerDown returns true and the moves and the
// release of that pointer return true too, so the gesture recogniser leaves them alone.
class UISystem : public WorldSystem {
public:
    UISystem();
    ~UISystem() override;

    // Ahead of the input system, so that the UI is its pointer interceptor before the first event; the
    // drawing itself happens in the render system's overlay pass, after the world.
    int Order() const override { return -2000; }
    // Joins the render system's overlay passes and takes the input's pointer events first, as soon as
    // those systems exist.
    void EarlyUpdate() override;
    void Render() override;

    // Lays out the screen's roots for the screen's size (Screen::width/height) or a given one.
    void Layout();
    void Layout(int pixelWidth, int pixelHeight);
    // Lays out for the target's size and draws every root of the screen into it.
    void Draw(Graphics& g);
    // Lays out and draws the roots that `camera` draws, into its pixel rectangle of `g`'s target (the
    // render system's camera pass).
    void DrawForCamera(Camera& camera, Graphics& g, const IntRect& pixels);
    // Releases the textures made on the current target (call before destroying it).
    void ReleaseGraphics() { renderer_.Release(); }

    bool PointerDown(int touchId, Vector2 pixel);
    bool PointerMove(int touchId, Vector2 pixel);
    bool PointerUp(int touchId, Vector2 pixel);
    // Forgets a pointer without a click (focus lost, touch cancelled).
    void CancelPointer(int touchId);
    bool IsPointerCaptured(int touchId) const;
    // The topmost widget that takes touches under `pixel`, or nullptr.
    Widget* HitTest(Vector2 pixel);
    // The same, passing over `exclude` and everything under it (what a dragged object lies on).
    Widget* HitTestExcluding(Vector2 pixel, const SceneObject* exclude);
    // The pointer whose event is being handled (-1 left, -2 right, -3 middle mouse button; fingers from
    // 0); -1 outside events.
    int currentTouchId() const { return currentTouch_; }
    static int CurrentTouchId();
    SceneObject* hoveredObject() const { return hovered_.Get(); }
    // Movement in pixels before a press becomes a drag.
    float mouseDragThreshold = 6.0f;
    float touchDragThreshold = 18.0f;

    UILocalization& localization() { return localization_; }
    // The current world's table (the world's UI system is made on first use).
    static UILocalization& Localization();

    // Figures of the last frame, for benchmarks and tests.
    int drawnWidgets() const { return static_cast<int>(items_.size()); }
    int drawCalls() const { return drawCalls_; }
    const UIRenderer& renderer() const { return renderer_; }

    // Registration by the components themselves.
    void RegisterWidget(Widget& w);
    void UnregisterWidget(Widget& w);
    void RegisterPanel(UIPanel& p);
    void UnregisterPanel(UIPanel& p);
    void RegisterRoot(UIRoot& r);
    void UnregisterRoot(UIRoot& r);

private:
    struct Node {
        Widget* widget = nullptr;
        UIPanel* panel = nullptr;
    };
    struct Context {
        float alpha = 1.0f;
        Color tint = Color::white();
        int panelDepth = 0;
        int panelOrder = 0;
        int clip = -1;
        int rootIndex = 0;
        UIRoot* root = nullptr;
        float pixelsPerUnit = 1.0f;
    };
    struct Item {
        Widget* widget;
        UIRoot* root;
        UIMatrix matrix;  // widget to root space
        Color tint;
        int rootIndex, panelDepth, panelOrder, depth, order, clip;
    };
    struct Batch {
        const UIImage* image;
        Atlas* atlas;
        int clip;
        int blend;
        int v0, vcount, i0, icount;
    };
    struct Pointer {
        int id;
        Ref<SceneObject> pressed;
        Ref<SceneObject> dragTarget;
        bool dragging = false;
        Vector2 pressPixel, lastPixel;
        Vector2 pressUI, lastUI;
        Ref<UIRoot> root;
    };

    // Lays out the roots drawn by `camera` (nullptr: the screen's).
    void LayoutRoots(int pixelWidth, int pixelHeight, const Camera* camera);
    void Visit(Transform& t, const UIMatrix& parent, const Context& ctx);
    // Maps the laid-out widgets to the pixels of `area` and draws them.
    void Emit(const IntRect& area);
    void DrawBatches(Graphics& g, const IntRect& area);
    UIRoot* RootFor(Vector2 pixel) const;
    UIPointerEvent MakeEvent(const Pointer& p, Vector2 pixel) const;
    Pointer* FindPointer(int id);
    void UpdateHover(Vector2 pixel, bool mouse);

    std::unordered_map<const SceneObject*, Node> nodes_;
    std::vector<UIRoot*> roots_;
    std::vector<Item> items_;
    std::vector<Rect> clips_;  // root space
    int order_ = 0;
    int panelCounter_ = 0;
    int layoutW_ = 0, layoutH_ = 0;
    uint64_t drawnFrame_ = ~0ull;
    int overlayPass_ = 0;
    int cameraPass_ = 0;
    bool inputConnected_ = false;
    void Connect();

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    int drawCalls_ = 0;
    UIRenderer renderer_;

    std::vector<Pointer> pointers_;
    Ref<SceneObject> hovered_;
    int currentTouch_ = -1;

    UILocalization localization_;
};

}  // namespace engine
