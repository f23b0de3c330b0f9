#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// One of the tutorial's shared talk labels, on a label under a UI root. The UI is drawn over the screen,
// so "anchored under a statue" means the label keeps to the anchor's place on the screen; it follows
// by reference, never by being parented into a chunk that may unload.
class TikiLabel : public engine::Component {
public:
    static constexpr float kEdgeMargin = 24.0f;  // UI units kept clear at the screen's edges

    engine::Ref<engine::SceneObject> anchor;

    void AnchorTo(engine::SceneObject* target);
    bool IsAnchoredTo(const engine::SceneObject* target) const { return anchor.Get() == target; }
    // Moves the label to its anchor's place on the screen now.
    void Follow();

    static void Reflect(engine::TypeBuilder<TikiLabel>& t);
    void LateUpdate() override { Follow(); }
};
