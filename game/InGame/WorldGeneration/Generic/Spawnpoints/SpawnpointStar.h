/*
 * Plain data for one possible star: a pose for the star itself and a separate local pose and scale
 * for its mesh, all described to the field codec.
 */
#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// Where a star may be placed; the mesh values are applied to the star's first child.
struct SpawnpointStar {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 meshLocalPosition;
    engine::Quaternion meshLocalRotation = engine::Quaternion::identity();
    // Starts at one rather than zero, so a point built without mesh values does not flatten the
    // mesh.
    engine::Vector3 meshLocalScale = engine::Vector3::one();

    static void Fields(engine::StructFields<SpawnpointStar>& f) {
        f.Field("position", &SpawnpointStar::position)
            .Field("rotation", &SpawnpointStar::rotation)
            .Field("meshLocalPosition", &SpawnpointStar::meshLocalPosition)
            .Field("meshLocalRotation", &SpawnpointStar::meshLocalRotation)
            .Field("meshLocalScale", &SpawnpointStar::meshLocalScale);
    }
};
