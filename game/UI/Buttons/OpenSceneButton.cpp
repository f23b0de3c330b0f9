/*
 * Asks the world's scene list to load the configured scene, on a tap or an OnClick message.
 */
#include "game/UI/Buttons/OpenSceneButton.h"

#include "engine/core/Scenes.h"
#include "engine/core/World.h"

void OpenSceneButton::Reflect(engine::TypeBuilder<OpenSceneButton>& t) {
    t.Field("sceneName", &OpenSceneButton::sceneName);
    t.Message("OnClick", &OpenSceneButton::OnClick);
}

void OpenSceneButton::OnClick() {
    world().scenes().LoadScene(sceneName);
}
