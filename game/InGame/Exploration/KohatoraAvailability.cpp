/*
 * Decides once, in Start, which of two scene objects to show, from the list of remaining pieces on
 * the tagged hub; a list that empties later does not switch it.
 */
#include "game/InGame/Exploration/KohatoraAvailability.h"

#include "engine/core/World.h"
#include "game/InGame/Exploration/ExplorationManager.h"

void KohatoraAvailability::Reflect(engine::TypeBuilder<KohatoraAvailability>& t) {
    t.Field("kohatoraVariant", &KohatoraAvailability::kohatoraVariant)
        .Field("noKohatoraVariant", &KohatoraAvailability::noKohatoraVariant);
}

void KohatoraAvailability::Start() {
    const ExplorationManager* manager = nullptr;
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        manager = hub->GetComponent<ExplorationManager>();
    // A missing hub or manager counts as no pieces left.
    bool pieces = manager && !manager->RemainingLegacyKohatoraTypesToFind.empty();
    if (noKohatoraVariant) noKohatoraVariant->SetActive(!pieces);
    if (kohatoraVariant) kohatoraVariant->SetActive(pieces);
}
