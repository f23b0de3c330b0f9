#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "game/Services/Data/KohatoraPiecePlacement.h"
#include "game/Services/Data/KohatoraUnlockType.h"

// A recipe of the 3 by 3 Kohatora board: the pieces that together unlock `target`. Cell i + 3 j holds
// the piece anchored at column i, row j.
struct KohatoraRecipe {
    static constexpr int BoardSize = 3;
    static constexpr int CellCount = BoardSize * BoardSize;

    std::string target;
    // 0 until authored: no unlock type.
    Deeplume::Kohatora::KohatoraUnlockType type = static_cast<Deeplume::Kohatora::KohatoraUnlockType>(0);
    std::vector<KohatoraPiecePlacement> recipe = std::vector<KohatoraPiecePlacement>(CellCount);

    static void Fields(engine::StructFields<KohatoraRecipe>& f) {
        f.Field("target", &KohatoraRecipe::target)
            .Field("type", &KohatoraRecipe::type)
            .Field("recipe", &KohatoraRecipe::recipe);
    }
};
