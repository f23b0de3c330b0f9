/*
 * Registers the capture settings under string names, each bound to its member; the start step
 * changes nothing in the scene.
 */
#include "game/Services/Tools/HighQualitySwitcher.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"

void HighQualitySwitcher::Reflect(engine::TypeBuilder<HighQualitySwitcher>& t) {
    // These strings are separate from the member names, so renaming a member in code leaves the
    // name it is registered under as it was.
    t.Field("disableAudio", &HighQualitySwitcher::disableAudio)
        .Field("hideUI", &HighQualitySwitcher::hideUI)
        .Field("uiToDisable", &HighQualitySwitcher::uiToDisable)
        .Field("randomizeScore", &HighQualitySwitcher::randomizeScore)
        .Field("highDifficulty", &HighQualitySwitcher::highDifficulty)
        .Field("changeCameraDistance", &HighQualitySwitcher::changeCameraDistance)
        .Field("cameraDistance", &HighQualitySwitcher::cameraDistance);
}

void HighQualitySwitcher::Start() {
    // The game has no editor: its captures are made headless with --capture instead.
    if (!engine::Application::isEditor()) return;
}
