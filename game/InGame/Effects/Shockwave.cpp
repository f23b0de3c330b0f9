/*
 * Restarts the growth at every enabling, so a reused ring begins small again, and despawns itself
 * when the tween completes.
 */
#include "game/InGame/Effects/Shockwave.h"

#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"

void Shockwave::OnEnable() {
    transform().SetLocalScale({kStartScale, kStartScale, kStartScale});
    grow_ = engine::Tween::Scale(transform(), 1.0f, kGrowDuration).OnComplete([this] {
        engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Effects).Despawn(&gameObject());
    });
}

void Shockwave::OnDisable() {
    // Ends a growth cut short by disabling, before the ring is reused.
    grow_.Kill();
}
