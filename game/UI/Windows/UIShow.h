#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Shows or hides a window part the tree may lack: an empty reference is a part this scene does not have,
// so there is nothing to show.
inline void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (engine::SceneObject* object = o.Get()) object->SetActive(shown);
}

// The same for a part named by one of its components.
template <typename C>
void SetShown(const engine::Ref<C>& c, bool shown) {
    if (C* component = c.Get()) component->gameObject().SetActive(shown);
}
