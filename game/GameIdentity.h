#pragma once

// What the platform knows the game by: its name (the window's title), its application identifier and the
// version of this build. The executable hands them to the engine at start.
class GameIdentity {
public:
    static constexpr const char* kTitle = "Deeplume";
    static constexpr const char* kIdentifier = "com.deeplume.game";
    static const char* Version();
    // Sets engine::Application's identifier and version.
    static void ApplyToApplication();
};
