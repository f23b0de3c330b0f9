#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// One choice of a Randomizer: an object shown from `minDifficulty` up to `maxDifficulty` inclusive
// (0 or below: no upper bound).
struct Variant {
    engine::Ref<engine::SceneObject> variant;
    int minDifficulty = 0;
    int maxDifficulty = 0;

    bool Holds(int difficulty) const {
        return difficulty >= minDifficulty && (maxDifficulty <= 0 || difficulty <= maxDifficulty);
    }

    static void Fields(engine::StructFields<Variant>& f) {
        f.Field("variant", &Variant::variant)
            .Field("minDifficulty", &Variant::minDifficulty)
            .Field("maxDifficulty", &Variant::maxDifficulty);
    }
};
