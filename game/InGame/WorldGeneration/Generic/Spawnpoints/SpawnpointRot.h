#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// A position and facing, for authoring; no spawn group holds it.
struct SpawnpointPosRot {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();

    static void Fields(engine::StructFields<SpawnpointPosRot>& f) {
        f.Field("position", &SpawnpointPosRot::position).Field("rotation", &SpawnpointPosRot::rotation);
    }
};
