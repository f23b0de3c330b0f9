/*
 * Switches, empties and reads a list of particle emitters as one cloud, passing over null entries.
 */
#include "game/InGame/AI/Actions/CloudEmitters.h"

#include "engine/render/ParticleSystem.h"
#include "tovek/ExtensionMethods/ParticleSystemExtensions.h"

namespace Deeplume::AI {

using Tovek::Extensions::ParticleSystemExtensions;

void CloudEmitters::Emit(const List& emitters, bool on) {
    for (const auto& e : emitters) {
        if (!e) continue;
        if (on) {
            // A cloud stopped while its object slept plays again before it emits.
            if (!e->isPlaying()) e->Play();
            ParticleSystemExtensions::EnableEmission(e.Get());
        } else {
            ParticleSystemExtensions::DisableEmission(e.Get());
        }
    }
}

void CloudEmitters::Clear(const List& emitters) {
    for (const auto& e : emitters)
        if (e) e->Clear();
}

// Reads the front emitter alone: an empty list or a null front entry counts as not emitting, even
// while a later emitter is still on.
bool CloudEmitters::Emitting(const List& emitters) {
    return !emitters.empty() && emitters.front() && emitters.front()->isEmitting();
}

}  // namespace Deeplume::AI
