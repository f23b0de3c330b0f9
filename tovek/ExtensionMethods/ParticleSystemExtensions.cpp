/*
 * Forwards both switches to the emitter's SetEmissionEnabled behind a null check, so callers need
 * not test the pointer first.
 */
#include "tovek/ExtensionMethods/ParticleSystemExtensions.h"

#include "engine/render/ParticleSystem.h"

namespace Tovek::Extensions {

void ParticleSystemExtensions::EnableEmission(engine::ParticleSystem* emitter) {
    if (emitter) emitter->SetEmissionEnabled(true);
}

void ParticleSystemExtensions::DisableEmission(engine::ParticleSystem* emitter) {
    if (emitter) emitter->SetEmissionEnabled(false);
}

}  // namespace Tovek::Extensions
