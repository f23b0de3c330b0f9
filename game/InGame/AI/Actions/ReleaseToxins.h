#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/pool/PooledRef.h"

namespace engine {
class ParticleSystem;
}

namespace Deeplume::Behaviours {

// A creature that answers the jellyfish's touch with a toxic cloud and a toxic zone (from the pool
// "System") for `emissionDuration`; no new release before `minimumInterval` after the last one. The
// zone's own colliders do the harm.
class ReleaseToxins : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> emitters;
    float minimumInterval = 0.0f;
    float emissionDuration = 0.0f;
    bool applicationQuitting = false;
    engine::TemplateRef toxicZone;
    float readyTime = 0.0f;
    float emissionEndTime = 0.0f;
    // One handle per release still out, so that an overlapping release never strands the earlier zone.
    std::vector<engine::PooledRef> spawnedToxicZones;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnApplicationQuit() override { applicationQuitting = true; }
    void Release();
    static void Reflect(engine::TypeBuilder<ReleaseToxins>& t);

private:
    void ReturnZones();
};

}  // namespace Deeplume::Behaviours
