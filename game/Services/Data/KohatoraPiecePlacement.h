#pragma once
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"

// One cell of a Kohatora recipe: the piece type anchored there (empty for a cell that a piece only
// covers, or that stays empty) and its slot.
struct KohatoraPiecePlacement {
    std::string piece;
    int slot = 0;

    KohatoraPiecePlacement() = default;
    KohatoraPiecePlacement(std::string piece_, int slot_) : piece(std::move(piece_)), slot(slot_) {}

    bool operator==(const KohatoraPiecePlacement&) const = default;

    static void Fields(engine::StructFields<KohatoraPiecePlacement>& f) {
        f.Field("piece", &KohatoraPiecePlacement::piece).Field("slot", &KohatoraPiecePlacement::slot);
    }
};
