#include "engine/core/Application.h"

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
    Rect safeArea{0, 0, 720, 1280};
    bool safeAreaSet = false;
};
AppState& S() {
    static AppState s;
    return s;
}
}  // namespace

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
void Application::Quit() {
    if (World* w = World::Current()) w->RequestQuit();
}

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
void Screen::SetSize(int w, int h) {
    S().width = w;
    S().height = h;
    if (!S().safeAreaSet) S().safeArea = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
}
Rect Screen::safeArea() {
    return S().safeArea;
}
void Screen::SetSafeArea(Rect r) {
    S().safeArea = r;
    S().safeAreaSet = true;
}
float Screen::dpi() {
    return 160.0f;
}

}  // namespace engine
