#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

namespace Deeplume::WorldGeneration {

class ChunkLoader;

// On the root of a directional, teleport or puzzle chunk scene: registers the root with the loader when
// the scene is activated, switches the chunk object (its first child) on when asked, and unregisters the
// root when the scene goes.
class ChunkActivator : public engine::Component {
public:
    void ActivateChunk();

    static void Reflect(engine::TypeBuilder<ChunkActivator>& t);

    void Awake() override;
    void OnDisable() override;

private:
    engine::Ref<GameManager> _gameManager;
    ChunkLoader* _chunkLoader = nullptr;
    engine::Ref<engine::SceneObject> _chunk;
};

}  // namespace Deeplume::WorldGeneration
