/*
 * Turns labels red and, once the unscaled clock reaches a deadline, white again. Show sets the
 * deadline that Update polls, and `labels_` remembers which labels to restore.
 */
#include "game/UI/Misc/LabelWarning.h"

#include "engine/core/Color.h"
#include "engine/core/Time.h"
#include "engine/ui/UILabel.h"

void LabelWarning::Show(std::initializer_list<engine::UILabel*> labels) {
    // A second warning before the first ended whitens the first one's labels too.
    for (auto& l : labels_)
        if (l) l->SetColor(engine::Color::white());
    labels_.clear();
    for (engine::UILabel* l : labels) {
        if (!l) continue;
        l->SetColor(engine::Color::red());
        labels_.emplace_back(l);
    }
    warningTime = engine::Time::unscaledTime() + kDuration;
    showingWarning = true;
}

void LabelWarning::Update() {
    // Shown at 5.0, the flash ends in the first Update at or after 5.1.
    if (!showingWarning || engine::Time::unscaledTime() < warningTime) return;
    showingWarning = false;
    for (auto& l : labels_)
        if (l) l->SetColor(engine::Color::white());
    labels_.clear();
}
