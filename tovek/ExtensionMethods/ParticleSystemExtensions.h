#pragma once

namespace engine {
class ParticleSystem;
}

namespace Tovek::Extensions {

// Emission switches; an emitter that is gone (null) is left alone. Live particles finish their lives.
class ParticleSystemExtensions {
public:
    static void EnableEmission(engine::ParticleSystem* emitter);
    static void DisableEmission(engine::ParticleSystem* emitter);
};

}  // namespace Tovek::Extensions
