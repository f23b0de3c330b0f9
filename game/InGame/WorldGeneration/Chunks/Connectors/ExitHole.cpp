/*
 * Hands the hole's position to the loader's NewTeleconnector on the first touch while the game is
 * running.
 */
#include "game/InGame/WorldGeneration/Chunks/Connectors/ExitHole.h"

#include "engine/core/SceneObject.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"

namespace Deeplume::WorldGeneration {

void ExitHole::Reflect(engine::TypeBuilder<ExitHole>& t) {
    t.Field("triggered", &ExitHole::triggered);
}

void ExitHole::OnEnable() {
    // The hub and loader are looked up once; enabling again does not reset triggered either.
    if (linked_) return;
    linked_ = true;
    gameManager = GameManager::Instance();
    chunkLoader = gameManager ? gameManager->ChunkLoader() : nullptr;
}

void ExitHole::OnTriggerEnter2D(engine::Collider2D&) {
    GameManager* hub = gameManager.Get();
    // Tested before triggered is set, so a touch after the game over does not spend the hole.
    if (!hub || hub->gameOver || triggered) return;
    triggered = true;
    engine::Vector3 at = transform().Position();
    if (chunkLoader) chunkLoader->NewTeleconnector({at.x, at.y});
}

}  // namespace Deeplume::WorldGeneration
