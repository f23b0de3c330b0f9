#pragma once
#include "engine/core/WorldSystem.h"

namespace engine {

// Hands the game services' and the cloud key-value store's due answers to their callbacks at the start of
// each frame, before any component runs, as a platform's main-thread dispatcher would. Created by the first
// request.
class GameServicesPump : public WorldSystem {
public:
    void EarlyUpdate() override;
};

}  // namespace engine
