#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

// Test scenes: the run starts at the entrance of a chunk the generator made, instead of a start chunk.
// The chunk is loaded beside the scene and set up as a connector sets up the chunk it loads: placed
// here, activated, and its content spawned.
class StartInChunk : public engine::Component {
public:
    std::string chunk;

    void Start() override;
    static void Reflect(engine::TypeBuilder<StartInChunk>& t);

private:
    engine::Routine Load();
    engine::AsyncOperationPtr load_;
};
