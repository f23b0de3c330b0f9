/*
 * Counts bodies through `inside_` and fires when an entry brings the count up to the threshold.
 * `enteredTransforms` mirrors that count as a list, so the two must be changed and cleared
 * together. Firing either restarts the count or locks the trigger until the next enabling.
 */
#include "game/InGame/Events/ThresholdTrigger.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

void ThresholdTrigger::Reflect(engine::TypeBuilder<ThresholdTrigger>& t) {
    t.Field("threshold", &ThresholdTrigger::threshold)
        .Field("repeatable", &ThresholdTrigger::repeatable)
        .Field("targetObject", &ThresholdTrigger::targetObject)
        .Field("targetFunction", &ThresholdTrigger::targetFunction)
        .Field("disabledObjects", &ThresholdTrigger::disabledObjects)
        .Field("disabledRigidbodies", &ThresholdTrigger::disabledRigidbodies)
        .Field("enabledObjects", &ThresholdTrigger::enabledObjects)
        .Field("enabledRigidbodies", &ThresholdTrigger::enabledRigidbodies);
}

void ThresholdTrigger::OnEnable() {
    triggered = false;
    enteredTransforms.clear();
    inside_.Clear();
}

void ThresholdTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    // A threshold of 0 or less returns here every time, so it never fires.
    if (triggered || static_cast<int>(inside_.Count()) >= threshold) return;
    engine::SceneObject* body = inside_.Enter(other);
    // Null means the entry added no new body: with threshold 2, a second collider of the same body
    // does not fire it.
    if (!body) return;
    enteredTransforms.emplace_back(body);
    if (static_cast<int>(inside_.Count()) >= threshold) Fire();
}

void ThresholdTrigger::OnTriggerExit2D(engine::Collider2D& other) {
    if (triggered) return;
    // Empty references are dropped along with the body that left.
    if (engine::SceneObject* body = inside_.Exit(other))
        std::erase_if(enteredTransforms, [body](const auto& r) { return !r || r.Get() == body; });
}

// The lists are named for the state before firing: the disabled objects and bodies become active
// and dynamic, the enabled ones inactive and kinematic.
void ThresholdTrigger::Fire() {
    if (engine::SceneObject* target = targetObject.Get()) target->SendMessage(targetFunction);
    for (const auto& o : disabledObjects)
        if (o) o->SetActive(true);
    for (const auto& b : disabledRigidbodies)
        if (b) b->SetBodyType(engine::RigidbodyType2D::Dynamic);
    for (const auto& o : enabledObjects)
        if (o) o->SetActive(false);
    for (const auto& b : enabledRigidbodies)
        if (b) b->SetBodyType(engine::RigidbodyType2D::Kinematic);
    if (repeatable) {
        // Counting starts over from zero, even if the bodies that fired it are still inside.
        enteredTransforms.clear();
        inside_.Clear();
    } else {
        triggered = true;
    }
}
