/*
 * Converts the screen's safe area from pixels to UI units with the origin at the screen's centre,
 * and announces the zone and its margins to listeners such as FitInSafeArea. Initialize records
 * the current screen state as a baseline, Start applies the zone once, and Update compares each
 * frame with the baseline. Orientation and resolution changes raise their own events; the zone is
 * applied again when the safe area itself differs. Listeners may wake before this component, so
 * IsInitialized initializes on demand and the last zone is kept for those that arrive late.
 */
#include "tovek/UI/SafeAreaLayout.h"

#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "tovek/Debugging/LoggerTovek.h"

namespace Tovek::UI {

using Debugging::LoggerTovek;

namespace {

// Two positions count as one below this squared distance (the single-precision value under 1e-10).
constexpr float kSameSquared = 9.99999944e-11f;

// Compares squares to avoid a root; the limit amounts to a distance of about 0.00001, so float
// noise does not count as a change.
bool Same(engine::Vector2 a, engine::Vector2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < kSameSquared;
}

std::string Pair(engine::Vector2 v) {
    return engine::Format("({0}, {1})", v.x, v.y);
}

const char* OrientationName(engine::ScreenOrientation o) {
    switch (o) {
        case engine::ScreenOrientation::Portrait:
            return "Portrait";
        case engine::ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case engine::ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case engine::ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
    }
    return "Unknown";
}

engine::Vector2 ScreenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

}  // namespace

void SafeAreaLayout::Reflect(engine::TypeBuilder<SafeAreaLayout>& t) {
    t.Field("uiRoot", &SafeAreaLayout::uiRoot).Field("safeZoneSprite", &SafeAreaLayout::safeZoneSprite);
}

void SafeAreaLayout::Awake() {
    if (!isInitialized) Initialize();
}

void SafeAreaLayout::Start() {
    ApplySafeArea();
}

void SafeAreaLayout::Initialize() {
    // References already set are kept, and the lookups only fill the gaps. Since the present
    // screen state is recorded as the last one, the first Update sees no change unless the screen
    // moves on, which is why Start has to apply the zone itself.
    if (!safeZoneSprite) safeZoneSprite = GetComponent<engine::UISprite>();
    if (!uiRoot) uiRoot = gameObject().GetComponentInParent<engine::UIRoot>();
    lastOrientation = engine::Screen::orientation();
    lastResolution = ScreenSize();
    const engine::Rect area = engine::Screen::safeArea();
    lastSafeAreaPosition = area.min();
    lastSafeAreaSize = area.size();
    isInitialized = true;
}

bool SafeAreaLayout::IsInitialized() {
    if (!isInitialized) Initialize();
    return isInitialized;
}

int SafeAreaLayout::ActiveHeight() const {
    const engine::UIRoot* root = uiRoot.Get();
    // Without a root the layout still works, on an assumed height of 1280 units.
    return root ? root->activeHeight : 1280;
}

int SafeAreaLayout::GetUIWidth() const {
    const int h = engine::Screen::height();
    if (h <= 0) return 0;  // a minimised window has no shape
    // Active height over screen height is the number of UI units per pixel. With 1280 units on a
    // 1170 x 2532 screen the width is about 591.47, rounded up to 592.
    return static_cast<int>(std::ceil(static_cast<float>(ActiveHeight()) / h * engine::Screen::width()));
}

int SafeAreaLayout::GetUIHeight() const {
    const int h = engine::Screen::height();
    if (h <= 0) return 0;
    return static_cast<int>(std::ceil(static_cast<float>(ActiveHeight()) / h * h));
}

void SafeAreaLayout::Update() {
    // Mobile platforms are watched for rotation and the others for a new size. The safe area is
    // checked afterwards on both, so listeners of those events run before the new zone is
    // announced.
    if (engine::Application::isMobilePlatform()) {
        if (engine::Screen::orientation() != lastOrientation) OrientationChanged();
    } else if (ScreenSize() != lastResolution) {
        ResolutionChanged();
    }
    const engine::Rect area = engine::Screen::safeArea();
    if (!Same(area.min(), lastSafeAreaPosition) || !Same(area.size(), lastSafeAreaSize)) SafeAreaChanged();
}

void SafeAreaLayout::OrientationChanged() {
    const engine::ScreenOrientation now = engine::Screen::orientation();
    LoggerTovek::Log(engine::Format("Orientation changed from {0} to {1}", OrientationName(lastOrientation),
                                    OrientationName(now)));
    // Stored before the event is raised, so listeners read the new state and the next Update does
    // not report the same rotation again.
    lastOrientation = now;
    lastResolution = ScreenSize();
    isLandscape_ =
        now == engine::ScreenOrientation::LandscapeLeft || now == engine::ScreenOrientation::LandscapeRight;
    onScreenOrientationChange.Raise();
}

void SafeAreaLayout::ResolutionChanged() {
    const engine::Vector2 now = ScreenSize();
    // Repeats Update's test so that a direct call without a real change raises no event.
    if (now == lastResolution) return;
    LoggerTovek::Log(
        engine::Format("Resolution changed from {0} to {1}, {2}", Pair(lastResolution), now.x, now.y));
    lastResolution = now;
    isLandscape_ = now.y < now.x;
    onResolutionChange.Raise();
}

void SafeAreaLayout::SafeAreaChanged() {
    const engine::Rect area = engine::Screen::safeArea();
    if (Same(area.min(), lastSafeAreaPosition) && Same(area.size(), lastSafeAreaSize)) return;
    LoggerTovek::Log(engine::Format("Safe Area changed from {0}, {1} to {2}, {3}", Pair(lastSafeAreaPosition),
                                    Pair(lastSafeAreaSize), Pair(area.min()), Pair(area.size())));
    // Recorded before applying: a listener that leads back here finds nothing new and returns
    // instead of announcing the zone again.
    lastSafeAreaPosition = area.min();
    lastSafeAreaSize = area.size();
    ApplySafeArea();
}

void SafeAreaLayout::ApplySafeArea() {
    const int screenH = engine::Screen::height();
    if (screenH <= 0) return;  // nothing to fit while the window has no height; the next change applies
    const engine::Rect area = engine::Screen::safeArea();
    const float H = static_cast<float>(ActiveHeight());
    const float W = static_cast<float>(GetUIWidth());
    const float k = H / static_cast<float>(screenH);
    // With 1280 units on a 1440 x 2560 screen, k is 0.5 and W is 720. A safe area at (0, 100) of
    // 1440 x 2300 pixels then gives p = (-360, -590) and s = (720, 1150).
    const engine::Vector2 p{-W / 2 + k * area.x, -H / 2 + k * area.y};
    const engine::Vector2 s{k * area.width, k * area.height};
    if (engine::UISprite* sprite = safeZoneSprite.Get()) {
        sprite->transform().SetLocalPosition({p.x, p.y, 0.0f});
        // The sprite's size is cut to whole units, while listeners receive the unrounded zone.
        sprite->SetDimensions(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Distances from the screen's edges to the zone, in the order greatest y, greatest x, least y,
    // least x; the example above gives 80, 0, 50, 0.
    const SafeAreaMargins margins{H / 2 - (p.y + s.y), W / 2 - (p.x + s.x), p.y + H / 2, p.x + W / 2};
    const engine::Rect zone(p.x, p.y, s.x, s.y);
    // Set before the event, so a FitInSafeArea that wakes while it is being raised already finds a
    // zone to apply.
    lastSafeZone_ = zone;
    hasAppliedZone_ = true;
    onSafeAreaChanged.Raise(zone, lastSafeAreaMargins, margins);
    // Replaced only after the event, which has to pass the previous margins beside the new ones; a
    // listener reading this field during the event still sees the old values.
    lastSafeAreaMargins = margins;
    LoggerTovek::Log(
        engine::Format("Safe area applied: orientation {0}, safe area {1} {2} px, UI {3} x {4}, "
                       "zone {5} {6}",
                       OrientationName(engine::Screen::orientation()), Pair(area.min()), Pair(area.size()), W,
                       GetUIHeight(), Pair(p), Pair(s)));
}

}  // namespace Tovek::UI
