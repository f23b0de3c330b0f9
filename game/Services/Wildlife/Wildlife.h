#pragma once
#include <string_view>
#include <vector>

#include "game/Services/Data/LifeformConfig.h"

namespace Deeplume::Core {

// The lifeform registry owned by the hub, built once from the game database. So far it answers the
// lookup by name; the spawn cache that picks each chunk's wildlife arrives with the world generation.
class Wildlife {
public:
    explicit Wildlife(const std::vector<Deeplume::NPC::LifeformConfig>& lifeforms);

    const Deeplume::NPC::LifeformConfig* GetLifeformConfig(std::string_view lifeformName) const;
    size_t Count() const { return lifeforms_.size(); }

private:
    std::vector<Deeplume::NPC::LifeformConfig> lifeforms_;
};

}  // namespace Deeplume::Core
