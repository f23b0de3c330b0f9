#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/MessageArg.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;
struct ComponentType;

// An object of a scene: name, tag, layer, active flag, transform, children (through the transform) and
// components, which it owns.
class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    World& world() const { return *world_; }
    int sceneHandle() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating calls Awake (first time) and OnEnable on the object and its active children, parents
    // first; deactivating calls OnDisable and stops their routines.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroying() const { return destroying_; }

    template <typename T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), TypeRegistryFind(typeid(T)));
        return raw;
    }
    Component* AddComponent(const ComponentType& type);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentDestroyed(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentDestroyed(c.get())) out.push_back(t);
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform.Children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) GetComponents<T>(out);
        for (Transform* child : transform.Children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->Parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls the method `message` on every component of this object that answers it. With
    // requireReceiver, an unanswered message logs an error. Returns whether any component answered.
    bool SendMessage(std::string_view message, const MessageArg& arg = {}, bool requireReceiver = true);
    bool SendMessage(uint32_t messageId, const MessageArg& arg, bool requireReceiver);
    // The same on this object and every descendant.
    void BroadcastMessage(std::string_view message, const MessageArg& arg = {}, bool requireReceiver = false);
    // The same on this object and every ancestor.
    void SendMessageUpwards(std::string_view message, const MessageArg& arg = {},
                            bool requireReceiver = false);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c, const ComponentType* type);
    static const ComponentType* TypeRegistryFind(const std::type_info& t);
    static bool ComponentDestroyed(const Component* c);
    void OnParentChanged(bool wasActiveInHierarchy);

    World* world_;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
