#pragma once
#include "engine/core/Application.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "tovek/Singleton.h"

namespace engine {
class UIRoot;
class UISprite;
}  // namespace engine

namespace Tovek::UI {

// UI units from the screen's edges to the safe zone.
struct SafeAreaMargins {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    bool operator==(const SafeAreaMargins&) const = default;
};

// Keeps the sprite on its object (the safe zone, pivot at its bottom-left corner) over the part of the
// screen the device declares safe, in UI units of `uiRoot`, and announces changes of the screen. Phones
// report orientation and safe-area changes; on the desktop a window resize is a resolution change and,
// since the safe area follows the window, a safe-area change too, as is turning the simulated notch on
// or off (engine::Screen::SetSimulatedNotch).
class SafeAreaLayout : public Singleton<SafeAreaLayout> {
public:
    using SafeAreaChange = engine::CallbackList<engine::Rect, SafeAreaMargins, SafeAreaMargins>;

    engine::Ref<engine::UIRoot> uiRoot;
    bool isInitialized = false;
    engine::Ref<engine::UISprite> safeZoneSprite;
    // (safe zone in UI units, previous margins, new margins).
    SafeAreaChange onSafeAreaChanged;
    SafeAreaMargins lastSafeAreaMargins;

    static inline engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::Portrait;
    static inline engine::Vector2 lastResolution;
    static inline engine::Vector2 lastSafeAreaPosition;
    static inline engine::Vector2 lastSafeAreaSize;
    static inline engine::CallbackList<> onScreenOrientationChange;
    static inline engine::CallbackList<> onResolutionChange;
    static bool isLandscape() { return isLandscape_; }

    void Initialize();
    bool IsInitialized();
    // The UI's size in UI units: the root's active height over the screen's shape, rounded up.
    int GetUIWidth() const;
    int GetUIHeight() const;
    // The zone of the last application, and whether there has been one: a widget that starts
    // listening later fits itself to it at once.
    bool hasAppliedZone() const { return hasAppliedZone_; }
    engine::Rect lastSafeZone() const { return lastSafeZone_; }

    void ApplySafeArea();

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<SafeAreaLayout>& t);

private:
    void OrientationChanged();
    void ResolutionChanged();
    void SafeAreaChanged();
    int ActiveHeight() const;

    static inline bool isLandscape_ = false;
    bool hasAppliedZone_ = false;
    engine::Rect lastSafeZone_;
};

}  // namespace Tovek::UI
