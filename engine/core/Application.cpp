/*
 * Keeps one process-wide record of application and screen facts, which the getters and setters of
 * both classes read and write directly. Setters store what they are given without checking it, so
 * a value takes effect at the next read. The safe area is the one fact with several sources: an
 * explicit rectangle, the simulated notch, or the whole window, settled at the time of the call.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {
struct AppState {
    std::string version = "0";
    std::string platform = "Linux";
    std::string identifier;
    std::string dataPath = ".";
    std::string cachePath = ".";
    std::string language = "English";
    int memoryMb = 4096;
    bool headless = false;
    int quality = 0;
    int targetFrameRate = -1;
    int width = 720;
    int height = 1280;
    // Read only once safeAreaSet is true; until then the safe area is worked out from width and
    // height.
    Rect safeArea{0, 0, 720, 1280};
    bool safeAreaSet = false;
    bool simulatedNotch = false;
};
// A function-local static is built on first call, so the record is ready even for code that runs
// during static initialisation.
AppState& S() {
    static AppState s;
    return s;
}
}  // namespace

// The string getters return a reference into the shared record, so a caller that keeps it sees
// later changes; copy the string to hold on to a value.
const std::string& Application::version() {
    return S().version;
}
void Application::SetVersion(std::string v) {
    S().version = std::move(v);
}
const std::string& Application::platform() {
    return S().platform;
}
const std::string& Application::identifier() {
    return S().identifier;
}
void Application::SetPlatform(std::string p) {
    S().platform = std::move(p);
}
// The match is exact and case-sensitive, and the default platform gives false.
bool Application::isMobilePlatform() {
    return S().platform == "Android" || S().platform == "iPhonePlayer";
}
void Application::SetIdentifier(std::string id) {
    S().identifier = std::move(id);
}
const std::string& Application::persistentDataPath() {
    return S().dataPath;
}
void Application::SetPersistentDataPath(std::string p) {
    S().dataPath = std::move(p);
}
const std::string& Application::temporaryCachePath() {
    return S().cachePath;
}
void Application::SetTemporaryCachePath(std::string p) {
    S().cachePath = std::move(p);
}
const std::string& Application::systemLanguage() {
    return S().language;
}
void Application::SetSystemLanguage(std::string lang) {
    S().language = std::move(lang);
}
int Application::systemMemorySize() {
    return S().memoryMb;
}
void Application::SetSystemMemorySize(int mb) {
    S().memoryMb = mb;
}
bool Application::isHeadless() {
    return S().headless;
}
void Application::SetHeadless(bool h) {
    S().headless = h;
}
int Application::qualityLevel() {
    return S().quality;
}
void Application::SetQualityLevel(int level) {
    S().quality = level;
}
int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
// Only passes a request to the current world; without one the call does nothing.
void Application::Quit() {
    if (World* w = World::Current()) w->RequestQuit();
}

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
// An explicitly set safe area keeps its old pixels after a resize, until ClearSafeArea; a derived
// one follows the new size at once.
void Screen::SetSize(int w, int h) {
    S().width = w;
    S().height = h;
}
Rect Screen::safeArea() {
    if (S().safeAreaSet) return S().safeArea;
    const int w = S().width, h = S().height;
    ScreenInsets in = S().simulatedNotch ? SimulatedNotchInsets(w, h) : ScreenInsets{};
    // The origin is the bottom-left corner, so the left and bottom insets become x and y. With the
    // notch on a 720x1280 screen the insets are top 84 and bottom 65, giving (0, 65, 720, 1131).
    // The clamp keeps a tiny window from yielding a negative size.
    return Rect(static_cast<float>(in.left), static_cast<float>(in.bottom),
                static_cast<float>(std::max(0, w - in.left - in.right)),
                static_cast<float>(std::max(0, h - in.top - in.bottom)));
}
void Screen::SetSafeArea(Rect r) {
    S().safeArea = r;
    S().safeAreaSet = true;
}
void Screen::ClearSafeArea() {
    S().safeAreaSet = false;
}
void Screen::SetSimulatedNotch(bool on) {
    S().simulatedNotch = on;
}
bool Screen::simulatedNotch() {
    return S().simulatedNotch;
}
ScreenInsets Screen::SimulatedNotchInsets(int w, int h) {
    // Proportions of a notched phone, from its short side: the notch's band is about an eighth of it,
    // the home bar's a tenth in portrait and less in landscape, where the notch sits on one long side
    // and the other keeps the same inset for symmetry.
    const int shortSide = std::max(0, std::min(w, h));
    const int notch = static_cast<int>(std::lround(shortSide * 0.117));
    ScreenInsets in;
    // A square screen counts as portrait, as it does in orientation(). In landscape, 1280x720
    // gives 84 on the left and right and 40 at the bottom.
    if (h >= w) {
        in.top = notch;
        in.bottom = static_cast<int>(std::lround(shortSide * 0.09));
    } else {
        in.left = in.right = notch;
        in.bottom = static_cast<int>(std::lround(shortSide * 0.056));
    }
    return in;
}
ScreenOrientation Screen::orientation() {
    return S().width > S().height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}
float Screen::dpi() {
    return 160.0f;
}

}  // namespace engine
