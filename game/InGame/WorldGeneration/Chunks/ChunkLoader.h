#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"

class GameManager;

namespace Deeplume::WorldGeneration {

class Teleconnector;

// The chunk streaming service owned by the hub. So far it offers what the hub's run life cycle needs:
// the start chunk, unloading every chunk it loaded, the list of connector loads in flight and the
// teleport sequence; chunk streaming proper (connectors, directional chunks, the difficulty step)
// arrives with the world generation.
class ChunkLoader {
public:
    explicit ChunkLoader(GameManager* gameManager);
    ~ChunkLoader();
    ChunkLoader(const ChunkLoader&) = delete;
    ChunkLoader& operator=(const ChunkLoader&) = delete;

    // Connectors whose chunk load is in flight; each adds itself when it starts a load and removes
    // itself when the chunk is set up.
    std::vector<engine::Ref<engine::SceneObject>> ConnectorsLoading;

    // The single teleport sequence, none before the first teleport.
    Teleconnector* teleconnector() const { return teleconnector_.get(); }
    Teleconnector& NewTeleconnector(engine::Vector2 holePosition);

    // "S0" while the intro tutorial must play, else one of "S1" to "S6" drawn at random, loaded
    // additively when the scene exists. `loadAsync` has no effect.
    void LoadStartChunk(bool loadAsync = false);
    // Unloads every chunk this loader loaded but `exceptChunk`'s scene (none: all of them).
    void UnloadChunks(engine::SceneObject* exceptChunk = nullptr);

    // Scene names of the loaded chunks, oldest first.
    const std::vector<std::string>& LoadedChunks() const { return loaded_; }

private:
    engine::Ref<GameManager> _gameManager;
    std::unique_ptr<Teleconnector> teleconnector_;
    std::vector<std::string> loaded_;
};

}  // namespace Deeplume::WorldGeneration
