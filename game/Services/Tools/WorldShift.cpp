/*
 * Moves the running world by one offset in three stages. It first gathers the objects to move into
 * a list and a matching set, then moves only those with no gathered ancestor, and shifts the
 * particles. Last, it messages the moved objects and everything below them, so handlers run when
 * all positions are already new.
 */
#include "game/Services/Tools/WorldShift.h"

#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"

namespace {
constexpr const char* kOnWorldShift = "OnWorldShift";

using ObjectSet = std::unordered_set<const engine::SceneObject*>;

bool UnderAny(const engine::SceneObject* o, const ObjectSet& set) {
    // The walk starts at the parent, so an object in the set does not count as being under itself.
    for (const engine::Transform* t = o->transform.Parent(); t; t = t->Parent())
        if (set.count(&t->gameObject())) return true;
    return false;
}
}  // namespace

void WorldShift::ShiftParticles(engine::World& world, engine::Vector3 offset) {
    std::vector<engine::ParticleSystem*> systems;
    world.FindObjectsOfType(systems, true);
    for (engine::ParticleSystem* p : systems) p->ShiftParticles(offset);
}

void WorldShift::ShiftEverything(engine::World& world, GameManager& hub, engine::Vector3 offset,
                                 engine::SceneObject* also) {
    std::vector<engine::SceneObject*> moving;
    ObjectSet set;
    auto add = [&](engine::SceneObject* o) {
        // The set drops duplicates, such as a creature that is also out of a pool, and the list
        // keeps the order of finding.
        if (o && !o->IsDestroying() && set.insert(o).second) moving.push_back(o);
    };
    if (const auto* loader = hub.ChunkLoader())
        for (const auto& root : loader->ActiveChunks) add(root.Get());
    for (const auto& pool : engine::Pools::Get(world).All())
        for (engine::SceneObject* o : pool->Spawned()) add(o);
    add(hub.Player.Get());
    if (engine::Camera* camera = hub.mainCamera.Get()) add(&camera->gameObject());
    for (const auto& creature : hub.activeFauna) add(creature.Get());
    add(also);

    // Needs the complete set. A gathered child of a gathered parent is carried along by it; adding
    // an offset of -100 to both would move the child by -200.
    for (engine::SceneObject* o : moving)
        if (!UnderAny(o, set)) o->transform.SetPosition(o->transform.Position() + offset);
    ShiftParticles(world, offset);

    // Rare (once per hundred metres or so), so whatever moved is asked by name.
    const engine::MessageArg arg(offset);
    // Index and size are read afresh each turn, so no iterator is held while a handler may add
    // objects to the world.
    for (size_t i = 0; i < world.Objects().size(); ++i) {
        engine::SceneObject& object = *world.Objects()[i];
        if (!object.IsDestroying() && (set.count(&object) || UnderAny(&object, set)))
            object.SendMessage(kOnWorldShift, arg, false);
    }
}
