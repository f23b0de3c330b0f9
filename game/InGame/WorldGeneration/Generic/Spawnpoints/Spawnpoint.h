#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/Vector3.h"

namespace Deeplume::WorldGeneration {

// A place in a chunk, relative to the chunk's position.
struct Spawnpoint {
    engine::Vector3 Position;

    Spawnpoint() = default;
    explicit Spawnpoint(engine::Vector3 position) : Position(position) {}

    static void Fields(engine::StructFields<Spawnpoint>& f) { f.Field("Position", &Spawnpoint::Position); }
};

}  // namespace Deeplume::WorldGeneration
