#pragma once
#include <string>

#include "engine/core/FieldCodec.h"

namespace Tovek {

// A piece shape of the older Kohatora board, kept in the database for completeness; nothing reads it.
struct KohatoraPieceData {
    std::string name;
    int xSize = 0;
    int ySize = 0;

    static void Fields(engine::StructFields<KohatoraPieceData>& f) {
        f.Field("name", &KohatoraPieceData::name)
            .Field("xSize", &KohatoraPieceData::xSize)
            .Field("ySize", &KohatoraPieceData::ySize);
    }
};

}  // namespace Tovek
