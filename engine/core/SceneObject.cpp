/*
 * Keeps an object's active state and its components, and delivers messages to those components.
 * activeSelf_ holds the object's own switch, while the effective state also needs an active
 * parent, so SetActive and OnParentChanged work out whether that state changes and leave the
 * hierarchy walk to the world. Broadcasts and upward messages end in SendMessage by id, called
 * once per object.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

SceneObject::~SceneObject() = default;

const ComponentType* SceneObject::TypeRegistryFind(const std::type_info& t) {
    return TypeRegistry::Find(std::type_index(t));
}

bool SceneObject::ComponentDestroyed(const Component* c) {
    return c->destroyed_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    if (active) {
        Transform* p = transform.Parent();
        // Under an inactive parent only the flag changes.
        if (!p || p->gameObject().activeInHierarchy()) world_->ActivateHierarchy(*this);
    } else {
        world_->DeactivateHierarchy(*this);
    }
}

// Transform::SetParent calls this after relinking, with the active state it read before. An active
// child moved under an inactive parent arrives with wasActive true and nowActive false, so it is
// deactivated.
void SceneObject::OnParentChanged(bool wasActive) {
    Transform* p = transform.Parent();
    if (p && p->gameObject().scene_ != scene_) world_->SetObjectScene(*this, p->gameObject().scene_);
    if (world_->buildSuspended()) return;
    bool nowActive = activeSelf_ && (!p || p->gameObject().activeInHierarchy());
    if (wasActive && !nowActive)
        world_->DeactivateHierarchy(*this);
    else if (!wasActive && nowActive)
        world_->ActivateHierarchy(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> c, const ComponentType* type) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->type_ = type;
    components_.push_back(std::move(c));
    // On an inactive object, or while a build is suspended, the component is only stored and Awake
    // is not called here.
    if (activeInHierarchy_ && !world_->buildSuspended()) {
        raw->awoken_ = true;
        raw->Awake();
        // Checked again because Awake may have disabled or destroyed the component, or deactivated
        // the object.
        if (raw->enabled_ && activeInHierarchy_ && !raw->destroyed_) world_->EnableComponent(*raw);
    }
}

Component* SceneObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Log::Error("AddComponent: component type '" + type.name + "' cannot be created");
        return nullptr;
    }
    auto c = type.create();
    Component* raw = c.get();
    Attach(std::move(c), &type);
    return raw;
}

bool SceneObject::SendMessage(std::string_view message, const MessageArg& arg, bool requireReceiver) {
    return SendMessage(NameId::Of(message), arg, requireReceiver);
}

bool SceneObject::SendMessage(uint32_t id, const MessageArg& arg, bool requireReceiver) {
    bool answered = false;
    // Index loop: a receiver may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_ || !c->type_) continue;
        const MessageFn* fn = c->type_->FindMessage(id);
        if (!fn) continue;
        // A wrong argument still counts as answered, so it logs its own error and not a missing
        // receiver as well.
        answered = true;
        if (!(*fn)(*c, arg)) {
            Log::Error("SendMessage " + NameId::NameOf(id) + " on '" + name +
                       "': argument of the wrong kind");
        }
    }
    if (!answered && requireReceiver) {
        Log::Error("SendMessage " + NameId::NameOf(id) + " has no receiver on '" + name + "'!");
    }
    return answered;
}

void SceneObject::BroadcastMessage(std::string_view message, const MessageArg& arg, bool requireReceiver) {
    uint32_t id = NameId::Of(message);
    bool any = SendMessage(id, arg, false);
    // Copied, so that receivers may add, remove or reorder children during the loop.
    std::vector<Transform*> kids = transform.Children();
    for (Transform* k : kids) k->gameObject().BroadcastMessage(message, arg, false);
    if (!any && requireReceiver && kids.empty()) {
        Log::Error("BroadcastMessage " + std::string(message) + " has no receiver on '" + name + "'!");
    }
}

void SceneObject::SendMessageUpwards(std::string_view message, const MessageArg& arg, bool requireReceiver) {
    uint32_t id = NameId::Of(message);
    bool any = false;
    // The |= does not short-circuit, so ancestors still get the message after a nearer object has
    // answered.
    for (Transform* t = &transform; t; t = t->Parent()) any |= t->gameObject().SendMessage(id, arg, false);
    if (!any && requireReceiver) {
        Log::Error("SendMessageUpwards " + std::string(message) + " has no receiver on '" + name + "'!");
    }
}

}  // namespace engine
