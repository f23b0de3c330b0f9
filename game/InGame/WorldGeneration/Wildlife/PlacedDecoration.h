#pragma once
#include <string_view>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/pool/PooledRef.h"

namespace engine {
class SpawnPool;
}

// What a decoration spawner placed: a weak handle on that one spawn, so that the spawner gives back only
// what is still its own. The chunk's area sweep may have returned the object already, and the pool may
// have handed it out again elsewhere since.
class PlacedDecoration {
public:
    static constexpr float kMinScale = 0.8f;
    static constexpr float kMaxScale = 1.2f;

    // Places the template from `pool`; with `randomScale`, at a uniform scale drawn in [0.8, 1.2]. False
    // when the pool placed nothing.
    bool Place(engine::SpawnPool& pool, std::string_view templateName, engine::Vector3 position,
               engine::Quaternion rotation, bool randomScale);
    // Back to its pool when still the live spawn; forgotten either way.
    void Return();
    bool IsPlaced() const;
    const engine::PooledRef& Handle() const { return handle_; }

private:
    engine::SpawnPool* pool_ = nullptr;
    engine::PooledRef handle_;
};
