/*
 * Registers the light's five settings by name for the type registry; no lighting is computed here.
 */
#include "engine/render/Light.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("renderMode", &Light::renderMode);
}

}  // namespace engine
