#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Tovek::Events {
class EventGameReset;
}

// A pooled effect still alive at a full reset goes back to the pool "Effects" at once.
class DespawnEffectOnRestart : public engine::Component {
public:
    bool applicationQuitting = false;

    static void Reflect(engine::TypeBuilder<DespawnEffectOnRestart>&) {}
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    void OnGameReset(const Tovek::Events::EventGameReset&);
};
