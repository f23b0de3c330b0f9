#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/pool/SpawnPool.h"

namespace engine {

// The named object pools of a world. "Effects", "FixedElements", "LooseElements", "Wildlife" and
// "System" exist from the start; any other name creates its pool on first use.
class Pools : public WorldSystem {
public:
    Pools();
    ~Pools() override;

    static Pools& Get(World& world) { return world.System<Pools>(); }
    static Pools& Get() { return World::Get().System<Pools>(); }

    // The pool of that name, created when missing. Keep the reference: it stays valid for the world's
    // life, so callers that spawn often need not look the name up each time.
    SpawnPool& Pool(std::string_view name);
    SpawnPool& operator[](std::string_view name) { return Pool(name); }
    SpawnPool* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<SpawnPool>>& All() const { return pools_; }

    void AfterLateUpdate() override;

private:
    World* world_;
    std::vector<std::unique_ptr<SpawnPool>> pools_;
};

}  // namespace engine
