#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

namespace engine {

class Camera;

// The top of a UI tree. The screen's pixel height maps onto `activeHeight` UI units whatever the
// device, and the UI width follows the screen's shape. UI space has its origin at the screen's centre,
// x to the right and y up: with the default 1280, y = 640 is the top edge, and a window slid to local
// y = 1100 is off the screen.
//
// World units: the root keeps its object's scale at 2 / activeHeight, so the whole UI is 2 world units
// tall around the root's position (the world origin in the game's scenes): world y +1 and -1 are the
// screen's top and bottom edges, and a window moved to world y -3 lies a screen and a half below the
// centre. The UI is drawn over the world by the UI pass, not through the game camera.
//
// While the screen has no size (a minimised window) the UI is neither laid out nor drawn, and sizes
// read from the root keep their last values (720 x 1280 pixels until a size has been seen).
//
// A root given a `camera` is not drawn over the screen: that camera draws it into its own target (a
// render texture, to compose a picture of widgets), laid out for the camera's pixel rectangle, and it
// takes no touches.
class UIRoot : public Component {
public:
    int activeHeight = 1280;
    Ref<Camera> camera;
    // Roots draw, and take touches, in increasing order of this; equal orders keep the order in which the
    // roots were enabled. A debug overlay sets it high to stay over the game's windows.
    int sortingOrder = 0;
    // Given a camera, even one since destroyed: such a root is never drawn over the screen.
    bool drawnByCamera() const { return !(camera.Handle() == ObjectHandle{}); }

    // The screen size the UI was last laid out for; the UI system sets it each frame.
    void SetScreenSize(int pixelWidth, int pixelHeight);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    bool hasScreen() const { return hasScreen_; }

    // Pixels per UI unit (0 while the screen has no size).
    float pixelsPerUnit() const;
    // UI units per pixel: activeHeight / screen height.
    float pixelSizeAdjustment() const;
    // Rounded up, as the windows size themselves: ceil(activeHeight / pixel height * pixel width).
    int GetUIWidth() const;
    int GetUIHeight() const;
    static constexpr float WorldUnitsPerScreen = 2.0f;
    float worldUnitsPerUIUnit() const { return WorldUnitsPerScreen / static_cast<float>(SafeHeight()); }

    // Pixel position (origin top left, y down) to the root's UI space and back.
    Vector2 ScreenToUI(Vector2 pixel) const;
    Vector2 UIToScreen(Vector2 ui) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<UIRoot>& t);

private:
    int SafeHeight() const { return activeHeight > 0 ? activeHeight : 1280; }
    void ApplyScale();
    int screenW_ = 720;
    int screenH_ = 1280;
    bool hasScreen_ = false;
};

}  // namespace engine
