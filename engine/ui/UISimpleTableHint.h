#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Per-child settings of a UISimpleTable: break to a new column or a new row before this child, or let
// only its left edge count for its column's width.
class UISimpleTableHint : public Component {
public:
    bool startNewColumn = false;
    bool startNewRow = false;
    bool ignoreWidth = false;

    static void Reflect(TypeBuilder<UISimpleTableHint>& t);
};

}  // namespace engine
