/*
 * Moves the whole world back when this object has strayed too far from the origin. A routine calls
 * Check at a fixed interval, and Check shifts only when the distance exceeds the threshold and
 * WorldIsSettled finds no chunk work under way. A refused shift is simply tried again at the next
 * interval.
 */
#include "game/Services/Tools/FloatingOrigin.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Teleconnector.h"
#include "game/Services/Tools/WorldShift.h"

void FloatingOrigin::Reflect(engine::TypeBuilder<FloatingOrigin>& t) {
    t.Field("startDelay", &FloatingOrigin::startDelay);
    t.Field("verificationInterval", &FloatingOrigin::verificationInterval);
    t.Field("threshold", &FloatingOrigin::threshold);
    t.Field("physicsThreshold", &FloatingOrigin::physicsThreshold);
    t.Field("defaultSleepVelocity", &FloatingOrigin::defaultSleepVelocity);
}

void FloatingOrigin::Awake() {
    if (engine::SceneObject* manager = world().Find("Manager"))
        GManager = manager->GetComponent<GameManager>();
    // An interval at or below the minimum would make the loop check almost without pause, so it
    // falls back to one second.
    if (verificationInterval <= kMinInterval) verificationInterval = 1.0f;
    if (GameManager* hub = GManager.Get()) player = hub->Player;
}

void FloatingOrigin::OnEnable() {
    // Enabling the component again must not start a second loop beside the first.
    if (started_) return;
    started_ = true;
    StartRoutine(FloatOriginCheck(), "FloatOriginCheck");
}

engine::Routine FloatingOrigin::FloatOriginCheck() {
    co_await engine::Seconds{startDelay};
    for (;;) {
        GameManager* hub = GManager.Get();
        // Ends the loop for good; since started_ stays set, enabling the component does not revive
        // it.
        if (hub && hub->showGameOver) co_return;
        Check();
        co_await engine::Seconds{verificationInterval};
    }
}

bool FloatingOrigin::WorldIsSettled() const {
    GameManager* hub = GManager.Get();
    const Deeplume::WorldGeneration::ChunkLoader* loader = hub ? hub->ChunkLoader() : nullptr;
    // Without a loader there is no chunk work that a shift could disturb.
    if (!loader) return true;
    for (const auto& c : loader->ConnectorsLoading)
        if (c) return false;
    if (loader->teleconnector && !loader->teleconnector->IsStateFinished()) return false;
    // A chunk still spawning places its content from where the chunk was when it was set up.
    for (const auto& root : loader->ActiveChunks) {
        const auto* chunk =
            root ? root->GetComponentInChildren<Deeplume::WorldGeneration::Chunk>(true) : nullptr;
        if (chunk && chunk->State() == Deeplume::WorldGeneration::ChunkState::Building) return false;
    }
    return true;
}

bool FloatingOrigin::Check() {
    GameManager* hub = GManager.Get();
    engine::Vector3 at = transform().Position();
    float lengthSqr = at.x * at.x + at.y * at.y;
    // Squares are compared to avoid a root. With a threshold of 100, (60, 80) gives exactly 10000
    // and stays, while (61, 80) shifts. The chunk scan comes last, so it runs only when a shift is
    // due.
    if (!hub || lengthSqr <= threshold * threshold || !WorldIsSettled()) return false;
    // The opposite of the position: from (61, 80) everything moves by (-61, -80). Depth is left
    // alone.
    engine::Vector3 offset{-at.x, -at.y, 0.0f};
    WorldShift::ShiftEverything(world(), *hub, offset, &gameObject());
    engine::Log::Info("FloatingOrigin: the world moved by (" + std::to_string(offset.x) + ", " +
                      std::to_string(offset.y) + ")");
    return true;
}
