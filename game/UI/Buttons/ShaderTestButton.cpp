/*
 * Destroys its own object in Awake; the click handler sets the time scale to 1 before it loads the
 * shader scene.
 */
#include "game/UI/Buttons/ShaderTestButton.h"

#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

void ShaderTestButton::Reflect(engine::TypeBuilder<ShaderTestButton>& t) {
    t.Message("OnClick", &ShaderTestButton::OnClick);
}

void ShaderTestButton::Awake() {
    world().Destroy(&gameObject());
}

void ShaderTestButton::OnClick() {
    engine::Time::SetTimeScale(1.0f);
    world().scenes().LoadScene("Debug_Shaders");
}
