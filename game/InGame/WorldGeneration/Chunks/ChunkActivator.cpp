/*
 * Keeps the loader's ActiveChunks in step with the life of one chunk scene: Awake adds the scene's
 * root and OnDisable takes it out. ActivateChunk switches on the first child, which Awake looked
 * up, so it does nothing before Awake or for a root without children.
 */
#include "game/InGame/WorldGeneration/Chunks/ChunkActivator.h"

#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "tovek/Debugging/LoggerTovek.h"

using Tovek::Debugging::LoggerTovek;

namespace Deeplume::WorldGeneration {

void ChunkActivator::Reflect(engine::TypeBuilder<ChunkActivator>& t) {
    t.Message("ActivateChunk", &ChunkActivator::ActivateChunk);
}

void ChunkActivator::Awake() {
    _gameManager = GameManager::Instance();
    _chunkLoader = _gameManager ? _gameManager->ChunkLoader() : nullptr;
    const auto& children = transform().Children();
    if (!children.empty()) _chunk = &children.front()->gameObject();
    if (_chunkLoader) {
        _chunkLoader->ActiveChunks.emplace_back(&gameObject());
        LoggerTovek::Log("Active chunk added : " + gameObject().name, true);
    }
}

void ChunkActivator::ActivateChunk() {
    if (_chunk) _chunk->SetActive(true);
}

void ChunkActivator::OnDisable() {
    // The hub is tested before the loader is used, because _chunkLoader is a plain pointer
    // obtained from it.
    if (GameManager::ApplicationIsQuittingOrPausing() || !_gameManager || !_chunkLoader) return;
    LoggerTovek::Log("Active chunk removed : " + gameObject().name, true);
    _chunkLoader->OnChunkRootRemoved(&gameObject());
}

}  // namespace Deeplume::WorldGeneration
