#pragma once
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// One object to place from a pool: the template's name, and where, relative to the chunk's position.
// Used for fixed elements, boulders, door pieces and every chosen lifeform.
struct SpawnReference {
    std::string name;
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 scale = engine::Vector3::one();

    SpawnReference() = default;
    // Position zero and an all-zero rotation, as the authoring tools made them.
    SpawnReference(std::string n, engine::Vector3 s)
        : name(std::move(n)), rotation(engine::Quaternion(0, 0, 0, 0)), scale(s) {}
    SpawnReference(std::string n, engine::Vector3 p, engine::Quaternion r)
        : name(std::move(n)), position(p), rotation(r) {}
    SpawnReference(std::string n, engine::Vector3 p, engine::Vector3 s)
        : name(std::move(n)), position(p), scale(s) {}
    SpawnReference(std::string n, engine::Vector3 p, engine::Quaternion r, engine::Vector3 s)
        : name(std::move(n)), position(p), rotation(r), scale(s) {}

    static void Fields(engine::StructFields<SpawnReference>& f) {
        f.Field("name", &SpawnReference::name)
            .Field("position", &SpawnReference::position)
            .Field("rotation", &SpawnReference::rotation)
            .Field("scale", &SpawnReference::scale);
    }
};
