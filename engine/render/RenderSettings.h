#pragma once
#include "engine/core/Color.h"

namespace engine {

// The scene's lighting settings. The lighting core reads ambientLight and pushes it to the lit shaders.
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(Color c);
};

}  // namespace engine
