#include "engine/render/RenderSettings.h"

#include "engine/core/EngineContext.h"

namespace engine {

namespace {
struct Settings {
    // Low, blue-black water light: what is seen comes mostly from the player's own light.
    Color ambient{0.05f, 0.07f, 0.11f, 1.0f};
    LightGlobals lights;
    int rasterizerThreads = 0;
};
Settings& S() {
    return EngineContext::Get<Settings>();
}
}  // namespace

Color RenderSettings::ambientLight() {
    return S().ambient;
}
void RenderSettings::SetAmbientLight(Color c) {
    S().ambient = c;
}
const LightGlobals& RenderSettings::lightGlobals() {
    return S().lights;
}
void RenderSettings::SetLightGlobals(const LightGlobals& globals) {
    S().lights = globals;
}
int RenderSettings::rasterizerThreads() {
    return S().rasterizerThreads;
}
void RenderSettings::SetRasterizerThreads(int threads) {
    S().rasterizerThreads = threads;
}

}  // namespace engine
