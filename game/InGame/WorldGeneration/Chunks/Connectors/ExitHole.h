#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

namespace Deeplume::WorldGeneration {

class ChunkLoader;

// The trigger of an exit hole in a chunk. The first swim into it starts a teleport; the hole stays
// spent, since the teleport it starts unloads its chunk. No tag is tested: the trigger's layer lets only
// the player reach it.
class ExitHole : public engine::Component {
public:
    engine::Ref<GameManager> gameManager;
    ChunkLoader* chunkLoader = nullptr;
    bool triggered = false;

    static void Reflect(engine::TypeBuilder<ExitHole>& t);
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool linked_ = false;
};

}  // namespace Deeplume::WorldGeneration
