#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MessageArg.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
struct ComponentType;
class Collision2D;
class Collider2D;

// Base of every behaviour. The engine calls the hooks in the order of the frame: Awake once at the first
// activation of the object, OnEnable/OnDisable as it becomes active and enabled or stops being so, Start
// once before its first Update, OnDestroy once when it is destroyed (if it was awoken).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return running_; }

    const ComponentType* Type() const { return type_; }
    World& world() const;

    template <typename T>
    T* GetComponent() const;

    // Timed routines: started synchronously up to their first wait; stopped when the object is
    // deactivated or destroyed. Starting one on an inactive object logs an error and does nothing.
    RoutineId StartRoutine(Routine routine, std::string_view name = {});
    // Starts a routine registered under `name` for this component's type.
    RoutineId StartRoutine(std::string_view name, const MessageArg& arg = {});
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
    bool IsRoutineRunning(std::string_view name) const;

    // Calls the zero-argument message `method` after `delay` scaled seconds; cancelled by deactivation.
    void Invoke(std::string_view method, float delay);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    bool SendMessage(std::string_view message, const MessageArg& arg = {}, bool requireReceiver = true) const;

    // Life-cycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default Update/FixedUpdate/LateUpdate take the component off that list the first time they
    // run, so only components that override them cost anything per frame.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}

private:
    friend class SceneObject;
    friend class World;
    friend class RoutineScheduler;

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;  // OnEnable called and not yet OnDisable
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    bool noLateUpdate_ = false;
    int listIndex_[3] = {-1, -1, -1};
    std::vector<RoutineState*> routines_;
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
}  // namespace engine
