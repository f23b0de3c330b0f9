#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
// Low, blue-black water light: what is seen comes mostly from the player's own light.
Color gAmbient{0.05f, 0.07f, 0.11f, 1.0f};
}  // namespace

Color RenderSettings::ambientLight() {
    return gAmbient;
}
void RenderSettings::SetAmbientLight(Color c) {
    gAmbient = c;
}

}  // namespace engine
