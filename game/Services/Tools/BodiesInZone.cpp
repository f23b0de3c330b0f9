/*
 * Turns collider enter and exit events into events for whole bodies. colliders_ records which body
 * each collider came in with, and bodies_ holds a count of colliders per body; Enter and Exit
 * change both together. DropDestroyed brings the two lists back in line when objects vanish
 * without an exit.
 */
#include "game/Services/Tools/BodiesInZone.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

engine::SceneObject* BodiesInZone::Enter(engine::Collider2D& collider) {
    DropDestroyed();
    for (const Inside& c : colliders_)
        if (c.collider.Get() == &collider) return nullptr;  // told twice: once is enough
    engine::Rigidbody2D* rb = collider.attachedRigidbody();
    // A collider without a rigidbody is tracked under its own object.
    engine::SceneObject* body = rb ? &rb->gameObject() : &collider.gameObject();
    colliders_.push_back(
        {engine::Ref<engine::Collider2D>(&collider), engine::Ref<engine::SceneObject>(body)});
    for (Body& b : bodies_) {
        if (b.body.Get() == body) {
            ++b.colliders;
            return nullptr;
        }
    }
    bodies_.push_back({engine::Ref<engine::SceneObject>(body), 1});
    return body;
}

engine::SceneObject* BodiesInZone::Exit(engine::Collider2D& collider) {
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [&](const Inside& c) { return c.collider.Get() == &collider; });
    // An exit without a recorded enter is ignored, so it cannot lower a count it never raised.
    if (it == colliders_.end()) return nullptr;
    engine::SceneObject* body = it->body.Get();
    colliders_.erase(it);
    for (auto b = bodies_.begin(); b != bodies_.end(); ++b) {
        if (b->body.Get() != body) continue;
        if (--b->colliders > 0) return nullptr;
        bodies_.erase(b);
        return body;
    }
    return nullptr;
}

void BodiesInZone::Clear() {
    colliders_.clear();
    bodies_.clear();
}

size_t BodiesInZone::Count() {
    DropDestroyed();
    return bodies_.size();
}

void BodiesInZone::DropDestroyed() {
    // A destroyed collider or body sends no exit.
    std::erase_if(colliders_, [](const Inside& c) { return !c.collider || !c.body; });
    std::erase_if(bodies_, [](const Body& b) { return !b.body; });
    // Counts are rebuilt from the remaining colliders. If one of a body's three is destroyed, the
    // count becomes 2 and the two remaining exits bring it to zero; left at 3, the body would
    // never leave.
    for (Body& b : bodies_)
        b.colliders =
            static_cast<int>(std::count_if(colliders_.begin(), colliders_.end(),
                                           [&](const Inside& c) { return c.body.Get() == b.body.Get(); }));
    std::erase_if(bodies_, [](const Body& b) { return b.colliders == 0; });
}
