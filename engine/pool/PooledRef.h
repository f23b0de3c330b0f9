#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A weak handle on one spawn of a pooled instance. Pools reuse their instances, so a plain reference
// would still point at the object after it was returned and spawned again somewhere else; this one
// also remembers which spawn it was taken from, and the pool treats it as gone once that spawn ended.
struct PooledRef {
    Ref<SceneObject> object;
    uint64_t spawnId = 0;

    SceneObject* Get() const { return object.Get(); }
    explicit operator bool() const { return static_cast<bool>(object) && spawnId != 0; }
    bool operator==(const PooledRef& o) const { return object == o.object && spawnId == o.spawnId; }
};

}  // namespace engine
