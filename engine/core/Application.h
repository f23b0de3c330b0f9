#pragma once
#include <string>

#include "engine/core/Rect.h"

namespace engine {

// Facts about the running application and its screen, set by the executable at start.
class Application {
public:
    static const std::string& version();
    static void SetVersion(std::string v);
    static const std::string& platform();
    // Tests play a phone's platform with it; the executable keeps the desktop's.
    static void SetPlatform(std::string p);
    // Whether the platform is a phone's (its screen rotates and declares a safe area of its own).
    static bool isMobilePlatform();
    static const std::string& identifier();
    static void SetIdentifier(std::string id);
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string p);
    static const std::string& temporaryCachePath();
    static void SetTemporaryCachePath(std::string p);
    static const std::string& systemLanguage();
    static void SetSystemLanguage(std::string lang);
    static int systemMemorySize();
    static void SetSystemMemorySize(int mb);
    static bool isHeadless();
    static void SetHeadless(bool h);
    static bool isEditor() { return false; }
    static int qualityLevel();
    static void SetQualityLevel(int level);
    // The frame rate the game asks for; -1 (the default) leaves it to the platform.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static void Quit();
};

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

// Distances in pixels from the screen's edges to its safe area.
struct ScreenInsets {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
    // The part of the screen clear of notches and rounded corners, in pixels from the bottom-left corner.
    // On the desktop it is the whole window unless a phone's notch is simulated (or a test set it).
    static Rect safeArea();
    static void SetSafeArea(Rect r);
    // Back to the safe area that follows the window.
    static void ClearSafeArea();
    // A desktop stand-in for a phone's notch and rounded corners: the safe area leaves them out, and
    // SimulatedNotchOverlay draws them over the frame.
    static void SetSimulatedNotch(bool on);
    static bool simulatedNotch();
    static ScreenInsets SimulatedNotchInsets(int w, int h);
    // Landscape when the screen is wider than tall: the desktop's window decides it.
    static ScreenOrientation orientation();
    static float dpi();
};

}  // namespace engine
