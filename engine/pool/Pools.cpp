/*
 * Keeps a world's pools in a list searched by name, and ticks each with the world's time after the
 * late updates.
 */
#include "engine/pool/Pools.h"

namespace engine {

Pools::Pools() : world_(World::Current()) {
    for (const char* name : {"Effects", "FixedElements", "LooseElements", "Wildlife", "System"})
        pools_.push_back(std::make_unique<SpawnPool>(*world_, name));
}

Pools::~Pools() = default;

SpawnPool& Pools::Pool(std::string_view name) {
    if (SpawnPool* p = Find(name)) return *p;
    pools_.push_back(std::make_unique<SpawnPool>(*world_, std::string(name)));
    return *pools_.back();
}

SpawnPool* Pools::Find(std::string_view name) const {
    for (auto& p : pools_)
        if (p->name() == name) return p.get();
    return nullptr;
}

void Pools::AfterLateUpdate() {
    double now = world_->time.time;
    // Goes by index, since a despawn receiver may ask for a new pool, and the growing list would
    // invalidate iterators.
    for (size_t i = 0; i < pools_.size(); ++i) pools_[i]->Tick(now);
}

}  // namespace engine
