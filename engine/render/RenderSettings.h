#pragma once
#include "engine/core/Color.h"

namespace engine {

// The shader globals (ids from Shader::PropertyToID) that lit shapes read their main point light and
// ambient colour from. The game's lighting core names and writes them; -1 means none.
struct LightGlobals {
    int color = -1;     // vector: rgb of the point light, 0 when it is off
    int position = -1;  // vector: world position
    int range = -1;     // float: the light's reach; 0 or less is no light
    int ambient = -1;   // colour: when absent the scene's ambientLight is used
};

// The scene's lighting settings and how the renderer draws.
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(Color c);
    static const LightGlobals& lightGlobals();
    static void SetLightGlobals(const LightGlobals& globals);
    // Threads of the offscreen rasteriser; 0 (the default) picks from the machine's cores.
    static int rasterizerThreads();
    static void SetRasterizerThreads(int threads);
};

}  // namespace engine
