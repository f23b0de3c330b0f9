#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
class SceneObject;
}  // namespace engine

// The distinct bodies overlapping a trigger zone, told by its enter and exit events. A body is counted
// once however many of its colliders are inside and leaves with the last of them; a collider without a
// body counts as a body of its own. Each collider is remembered with the body it came in with, since by
// the time a collider that was switched off reports its exit it no longer rides its body.
class BodiesInZone {
public:
    // The body's object when this collider brought it in, else null.
    engine::SceneObject* Enter(engine::Collider2D& collider);
    // The body's object when this was its last collider inside, else null.
    engine::SceneObject* Exit(engine::Collider2D& collider);
    void Clear();
    // Bodies inside now; those destroyed meanwhile are dropped first.
    size_t Count();

private:
    struct Inside {
        engine::Ref<engine::Collider2D> collider;
        engine::Ref<engine::SceneObject> body;
    };
    struct Body {
        engine::Ref<engine::SceneObject> body;
        int colliders = 0;
    };
    void DropDestroyed();

    std::vector<Inside> colliders_;
    std::vector<Body> bodies_;
};
