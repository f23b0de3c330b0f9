#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;
namespace Deeplume::WorldGeneration {
class ChunkLazySpawner;
}

namespace Deeplume::Currency {

// A star placed by a chunk's spawner: touching it puts two stars in the wallet (one when that fills it
// to 999, none when it is full, and the star stays), then it flies to the star button and goes back to
// its pool.
class CollectibleStar : public engine::Component {
public:
    engine::Ref<GameManager> gameManager;
    engine::Transform* thisTransform = nullptr;
    // The spawner that placed it, which forgets it once collected; cleared by a spawner that goes first.
    Deeplume::WorldGeneration::ChunkLazySpawner* lazySpawner = nullptr;
    bool triggered = false;
    std::string FX_Collected = "Eat_FX";
    std::string SFX_Collected = "Eat";

    static void Reflect(engine::TypeBuilder<CollectibleStar>& t);
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void Collect();
};

}  // namespace Deeplume::Currency
