/*
 * Moves an object once if a watched label has no text; a missing label counts as empty.
 */
#include "game/UI/Misc/LocalizedPosition.h"

#include "engine/ui/UILabel.h"

void LocalizedPosition::Reflect(engine::TypeBuilder<LocalizedPosition>& t) {
    t.Field("watchedLabel", &LocalizedPosition::watchedLabel)
        .Field("specialPosition", &LocalizedPosition::specialPosition);
}

// The text is read just this once, so it must be set before Start runs.
void LocalizedPosition::Start() {
    const engine::UILabel* label = watchedLabel.Get();
    if (!label || label->text().empty()) transform().SetLocalPosition(specialPosition);
}
