/*
 * Registers the three flags of the hint with the type registry, under the names of the fields.
 */
#include "engine/ui/UISimpleTableHint.h"

namespace engine {

void UISimpleTableHint::Reflect(TypeBuilder<UISimpleTableHint>& t) {
    t.Field("startNewColumn", &UISimpleTableHint::startNewColumn)
        .Field("startNewRow", &UISimpleTableHint::startNewRow)
        .Field("ignoreWidth", &UISimpleTableHint::ignoreWidth);
}

}  // namespace engine
