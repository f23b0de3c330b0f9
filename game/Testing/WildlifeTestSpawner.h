#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

// Test scenes only: spawns the listed creature templates from the pool "Wildlife" at their positions,
// one per frame as the chunk spawner would, so that creatures can be watched and tested before the
// chunks place them.
class WildlifeTestSpawner : public engine::Component {
public:
    std::vector<std::string> templates;
    std::vector<engine::Vector3> positions;

    void Start() override;

    static void Reflect(engine::TypeBuilder<WildlifeTestSpawner>& t);

private:
    engine::Routine SpawnAll();
};
