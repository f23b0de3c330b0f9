#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Tovek::Events {
class EventGameReset;
}
namespace Deeplume::WorldGeneration {
class EventUnloadChunks;
}

// The egg the jellyfish hatches from: an intact shell, a broken one and the burst, switched on and off as
// the run goes. It follows the registry's resets and chunk unloads on its own.
class Egg : public engine::Component {
public:
    engine::Ref<engine::SceneObject> intactEgg;
    engine::Ref<engine::SceneObject> brokenEgg;
    engine::Ref<engine::SceneObject> breakParticleEffect;

    // Intact egg shown, broken egg and burst hidden.
    void ResetEgg();
    // All three hidden.
    void DisableEgg();
    // Intact egg hidden, broken egg and burst shown.
    void BreakEgg();

    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<Egg>& t);

private:
    void OnGameReset(const Tovek::Events::EventGameReset& e);
    void OnUnloadChunks(const Deeplume::WorldGeneration::EventUnloadChunks& e);
    static void Show(const engine::Ref<engine::SceneObject>& part, bool shown);
};
