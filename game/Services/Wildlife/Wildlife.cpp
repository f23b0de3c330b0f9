#include "game/Services/Wildlife/Wildlife.h"

namespace Deeplume::Core {

Wildlife::Wildlife(const std::vector<Deeplume::NPC::LifeformConfig>& lifeforms) : lifeforms_(lifeforms) {}

const Deeplume::NPC::LifeformConfig* Wildlife::GetLifeformConfig(std::string_view lifeformName) const {
    for (const auto& config : lifeforms_)
        if (config.LifeformName() == lifeformName) return &config;
    return nullptr;
}

}  // namespace Deeplume::Core
