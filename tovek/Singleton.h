#pragma once
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Tovek {

namespace detail {
// "Tovek::Events::EventManager" -> "Tovek.Events.EventManager": the name given to created instances.
std::string FullTypeName(const std::type_info& type);
}  // namespace detail

// Find-or-create base of the components of which one instance serves the whole application.
//
// Instance() returns the cached object, else the one live object of type T in the loaded scenes, else
// creates one named after the type and keeps it across scene loads. While the application quits it
// never creates: it hands out the instance still alive, or nothing with a warning, so that teardown code
// cannot resurrect a service the world is busy destroying. Destroying the instance during play only
// clears the cache: the next Instance() finds or creates a fresh one.
template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        T* cached = Cached().Get();
        if (ApplicationIsQuitting()) {
            if (cached) return cached;
            engine::Log::Warning(
                "[Singleton] Instance '" + TypeName() +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        if (cached) return cached;

        engine::World& world = *engine::World::Current();
        std::vector<T*> found;
        world.FindObjectsOfType<T>(found);
        if (!found.empty()) {
            Cached() = found.front();
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it.");
            } else {
                engine::Log::Info("[Singleton] Using instance already created: " + found.front()->name());
            }
            return found.front();
        }

        // Built inactive so that the cache is set before the new instance's Awake runs: an Awake that
        // asks for Instance() gets itself rather than a second object.
        engine::SceneObject* object = world.CreateObject(TypeName());
        object->SetActive(false);
        T* created = object->AddComponent<T>();
        Cached() = created;
        world.DontDestroyOnLoad(object);
        engine::Log::Info("[Singleton] An instance of " + TypeName() + " is needed in the scene, so '" +
                          object->name + "' was created with DontDestroyOnLoad.");
        object->SetActive(true);
        return Cached().Get();
    }

    // True from the moment the application starts quitting (or when no world runs): no instance is
    // created any more. Destroying an instance during play does not set it.
    static bool ApplicationIsQuitting() {
        engine::World* world = engine::World::Current();
        return !world || world->isQuitting();
    }

    // Whether an instance is alive without finding or creating one.
    static bool HasInstance() {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        return static_cast<bool>(Cached());
    }

protected:
    Singleton() = default;
    // The cache is cleared here rather than in OnDestroy so that derived types need not chain to it.
    ~Singleton() override {
        // By handle: the derived part is already gone, so the cache must not be read as a T here.
        std::lock_guard<std::recursive_mutex> guard(Lock());
        if (Cached().Handle() == Handle()) Cached().Reset();
    }

private:
    static engine::Ref<T>& Cached() {
        static engine::Ref<T> instance;
        return instance;
    }
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
    static const std::string& TypeName() {
        static const std::string name = detail::FullTypeName(typeid(T));
        return name;
    }
};

}  // namespace Tovek
