/*
 * Guards one shared listener store with the name of the scene in which Awake last ran. Awake
 * records that name and empties the store; the other operations go through Checked, which throws
 * until then and whenever the active scene's name differs.
 */
#include "tovek/Events/GenericEventManager.h"

#include "engine/core/Scenes.h"
#include "engine/core/World.h"

namespace {
// The active scene's name; empty without a world or a scene.
std::string ActiveSceneName() {
    engine::World* world = engine::World::Current();
    const engine::Scene* scene = world ? world->scenes().ActiveScene() : nullptr;
    return scene ? scene->name : std::string();
}
}  // namespace

GenericEventManager::State& GenericEventManager::Shared() {
    static State state;
    return state;
}

GenericEventManager::State& GenericEventManager::Checked() {
    State& s = Shared();
    // The flag is needed besides the name: with no active scene both names are empty and would
    // match before any Awake.
    if (!s.sceneRecorded || s.eventSceneName != ActiveSceneName())
        throw std::logic_error("GenericEventManager has not been initialized for the current scene");
    return s;
}

void GenericEventManager::Awake() {
    State& s = Shared();
    s.eventSceneName = ActiveSceneName();
    s.sceneRecorded = true;
    s.eventDictionary.Clear();
}

void GenericEventManager::RemoveAllEvents() {
    Checked().eventDictionary.Clear();
}
