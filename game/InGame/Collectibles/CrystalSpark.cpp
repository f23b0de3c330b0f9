/*
 * Moves a spark towards the player while shrinking it, and returns it to its pool once it is tiny
 * or touches something. A single step, speed times frame time, drives both the movement and the
 * shrinking.
 */
#include "game/InGame/Collectibles/CrystalSpark.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/GameManager.h"

void CrystalSpark::Reflect(engine::TypeBuilder<CrystalSpark>& t) {
    t.Field("speed", &CrystalSpark::speed);
}

void CrystalSpark::Awake() {
    if (engine::SceneObject* manager = world().Find("Manager"))
        GManager = manager->GetComponent<GameManager>();
    if (GameManager* hub = GManager.Get()) player = hub->Player;
}

void CrystalSpark::OnEnable() {
    isAlive = true;
    // Listed with the creatures, so that the floating origin carries it along.
    if (GameManager* hub = GManager.Get()) {
        hub->activeFauna.emplace_back(&gameObject());
        if (!player) player = hub->Player;
    }
    // The last use left the spark shrunken, so it must regain full size or it would go out almost
    // at once.
    transform().SetLocalScale(engine::Vector3::one());
}

void CrystalSpark::OnDisable() {
    if (GameManager* hub = GManager.Get())
        std::erase_if(hub->activeFauna, [this](const auto& r) { return r.Get() == &gameObject(); });
}

void CrystalSpark::Update() {
    if (!isAlive) return;
    engine::Transform& t = transform();
    float step = speed * engine::Time::deltaTime();
    engine::Vector3 at = t.Position();
    if (engine::SceneObject* target = player.Get())
        at = engine::Vector3::MoveTowards(at, target->transform.Position(), step);
    at.z = kSparkZ;
    t.SetPosition(at);
    // Each frame removes a fraction of the remaining scale, so it nears zero without reaching it;
    // hence the kDeadScale cut-off. At speed 0.75 and 0.02 s frames the step is 0.015, and falling
    // from 1 to 0.1 takes about 3 seconds.
    t.SetLocalScale(
        engine::Vector3::Lerp(t.LocalScale(), engine::Vector3::zero(), std::clamp(step, 0.0f, 1.0f)));
    if (t.LocalScale().x < kDeadScale) Die();
}

void CrystalSpark::OnTriggerEnter2D(engine::Collider2D&) {
    if (isAlive) Die();
}

void CrystalSpark::Die() {
    isAlive = false;
    engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Effects).Despawn(&gameObject());
}
