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

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
    static Rect safeArea();
    static void SetSafeArea(Rect r);
    static float dpi();
};

}  // namespace engine
