#include "engine/render/Light.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light)

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("renderMode", &Light::renderMode);
}

}  // namespace engine
