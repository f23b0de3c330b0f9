/*
 * Makes the rendering components known to the type registry with one RegisterComponent call per
 * type, the base Renderer included; a component added later needs its own line here to be
 * registered along with these.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RibbonRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    RegisterComponent<Camera>();
    RegisterComponent<Light>();
    RegisterComponent<LineRenderer>();
    RegisterComponent<ParticleSystem>();
    RegisterComponent<Renderer>();
    RegisterComponent<RibbonRenderer>();
    RegisterComponent<ShapeRenderer>();
    RegisterComponent<SpriteRenderer>();
}

}  // namespace engine
