/*
 * Connects a component to its object and world: identity queries go to the owning object, while
 * enabling and timed routines go through the world. Delayed calls are ordinary routines under a
 * prefixed name, so they share the list, the stopping code and the inactive-object check with the
 * rest.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

// This and the accessors below dereference object_, which is still null while a component's
// constructor runs; use them from Awake onwards.
Transform& Component::transform() const {
    return object_->transform;
}
const std::string& Component::name() const {
    return object_->name;
}
const std::string& Component::tag() const {
    return object_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return object_->tag == t;
}
World& Component::world() const {
    return object_->world();
}

void Component::SetEnabled(bool e) {
    // Repeating the current state does nothing, so the world is told only of real changes.
    if (enabled_ == e || destroyed_) return;
    enabled_ = e;
    if (e)
        object_->world().EnableComponent(*this);
    else
        object_->world().DisableComponent(*this);
}

// The base implementations run once, then take the component off the per-frame list.
void Component::Update() {
    // An override that calls this base version sets the flag as well, and so gives up its own
    // per-frame calls.
    noUpdate_ = true;
}
void Component::FixedUpdate() {
    noFixedUpdate_ = true;
}
void Component::LateUpdate() {
    noLateUpdate_ = true;
}

RoutineId Component::StartRoutine(Routine routine, std::string_view name) {
    if (!routine.Valid()) return 0;
    if (!object_->activeInHierarchy() || destroyed_) {
        Log::Error("Routine '" + std::string(name) + "' couldn't be started because the object '" +
                   object_->name + "' is inactive.");
        return 0;
    }
    // An unnamed routine gets name id 0 and is best stopped through the returned id.
    RoutineState* r =
        world().routines().Start(*this, std::move(routine), name.empty() ? 0 : NameId::Of(name));
    return r ? r->id : 0;
}

// The name is looked up before the activity check, and the registered function is called only
// after both pass, so a refused start never creates the routine.
RoutineId Component::StartRoutine(std::string_view name, const MessageArg& arg) {
    uint32_t id = NameId::Of(name);
    const RoutineFn* fn = type_ ? type_->FindRoutine(id) : nullptr;
    if (!fn) {
        Log::Error("Routine '" + std::string(name) + "' is not registered for " +
                   (type_ ? type_->name : std::string("this component")));
        return 0;
    }
    if (!object_->activeInHierarchy() || destroyed_) {
        Log::Error("Routine '" + std::string(name) + "' couldn't be started because the object '" +
                   object_->name + "' is inactive.");
        return 0;
    }
    RoutineState* r = world().routines().Start(*this, (*fn)(*this, arg), id);
    return r ? r->id : 0;
}

void Component::StopRoutine(std::string_view name) {
    uint32_t id = NameId::Of(name);
    // Walks a copy so that the loop stays valid if stopping a routine changes routines_. Every
    // routine with this name is stopped, not just the first.
    std::vector<RoutineState*> copy = routines_;
    for (RoutineState* r : copy)
        if (r->nameId == id) world().routines().Stop(r);
}

void Component::StopRoutine(RoutineId id) {
    // 0 is what a failed start returns, so passing such a result on is harmless.
    if (id == 0) return;
    std::vector<RoutineState*> copy = routines_;
    for (RoutineState* r : copy)
        if (r->id == id) world().routines().Stop(r);
}

void Component::StopAllRoutines() {
    std::vector<RoutineState*> copy = routines_;
    for (RoutineState* r : copy) world().routines().Stop(r);
}

bool Component::IsRoutineRunning(RoutineId id) const {
    for (RoutineState* r : routines_)
        if (r->id == id) return true;
    return false;
}

bool Component::IsRoutineRunning(std::string_view name) const {
    uint32_t id = NameId::Of(name);
    for (RoutineState* r : routines_)
        if (r->nameId == id) return true;
    return false;
}

namespace {
// Keeps a delayed call apart from a routine of the same name: invoking "Fire" runs as
// "@invoke:Fire", which StopRoutine("Fire") leaves alone.
constexpr const char* kInvokePrefix = "@invoke:";
Routine InvokeAfter(Component* self, uint32_t messageId, float delay) {
    co_await Seconds(delay);
    // The message is looked up again after the wait, since only its id is carried across it.
    const MessageFn* fn = self->Type() ? self->Type()->FindMessage(messageId) : nullptr;
    if (fn) (*fn)(*self, MessageArg{});
}
}  // namespace

void Component::Invoke(std::string_view method, float delay) {
    uint32_t mid = NameId::Of(method);
    if (!type_ || !type_->FindMessage(mid)) {
        Log::Error("Invoke: '" + std::string(method) + "' is not a method of " +
                   (type_ ? type_->name : "this component"));
        return;
    }
    // Each call starts its own routine, so invoking a method twice runs it twice, and cancelling
    // it by name stops both.
    StartRoutine(InvokeAfter(this, mid, delay), std::string(kInvokePrefix) + std::string(method));
}

void Component::CancelInvoke() {
    std::vector<RoutineState*> copy = routines_;
    // Unnamed routines have id 0 and are skipped before their name is looked up.
    for (RoutineState* r : copy)
        if (r->nameId && NameId::NameOf(r->nameId).starts_with(kInvokePrefix)) world().routines().Stop(r);
}

void Component::CancelInvoke(std::string_view method) {
    StopRoutine(std::string(kInvokePrefix) + std::string(method));
}

bool Component::IsInvoking(std::string_view method) const {
    return IsRoutineRunning(std::string(kInvokePrefix) + std::string(method));
}

bool Component::SendMessage(std::string_view message, const MessageArg& arg, bool requireReceiver) const {
    return object_->SendMessage(message, arg, requireReceiver);
}

}  // namespace engine
