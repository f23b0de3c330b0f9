/*
 * Picks the receiver of a message: a live direct reference wins, then a tag lookup in the current
 * world, and null when neither gives one.
 */
#include "engine/ui/UIMessageTarget.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneObject* UIMessageTarget::Resolve() const {
    if (SceneObject* o = target.Get()) return o;
    if (targetTag.empty()) return nullptr;
    World* world = World::Current();
    SceneObject* tagged = world ? world->FindWithTag(targetTag) : nullptr;
    if (!tagged) Log::Warningf("UI: no object tagged '{0}' for the message '{1}'", targetTag, method);
    return tagged;
}

}  // namespace engine
