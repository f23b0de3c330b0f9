/*
 * Hides a list of objects while this component is enabled and brings them back through the same
 * helper when it is disabled.
 */
#include "game/InGame/WorldGeneration/Misc/ReplaceOnEnable.h"

void ReplaceOnEnable::Reflect(engine::TypeBuilder<ReplaceOnEnable>& t) {
    t.Field("objectsToReplace", &ReplaceOnEnable::objectsToReplace);
}

void ReplaceOnEnable::Awake() {
    totalObjects = static_cast<int>(objectsToReplace.size());
}

void ReplaceOnEnable::Show(bool shown) {
    for (const auto& o : objectsToReplace)
        if (o) o->SetActive(shown);
}

void ReplaceOnEnable::OnEnable() {
    Show(false);
}

void ReplaceOnEnable::OnDisable() {
    // After the quit notice the objects stay hidden, so shutdown does not reactivate them.
    if (!applicationQuitting) Show(true);
}

void ReplaceOnEnable::OnApplicationQuit() {
    applicationQuitting = true;
}
