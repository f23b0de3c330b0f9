#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace Deeplume::AI {

// The particle cloud of a creature's release: its emitters switched together. The first emitter's
// switch tells whether a release is under way.
class CloudEmitters {
public:
    using List = std::vector<engine::Ref<engine::ParticleSystem>>;
    static void Emit(const List& emitters, bool on);
    static void Clear(const List& emitters);
    static bool Emitting(const List& emitters);
};

}  // namespace Deeplume::AI
