#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"

namespace Tovek::Events {

class GameEvent;

// Identity of a handler: the receiving object and the method. Two delegates naming the same method of
// the same object are the same handler, so a component may build one to subscribe and another to
// unsubscribe.
struct HandlerKey {
    engine::ObjectHandle receiver;
    std::array<unsigned char, 16> method{};
    std::type_index eventType = typeid(void);
    bool operator==(const HandlerKey& o) const {
        return receiver == o.receiver && method == o.method && eventType == o.eventType;
    }
};

struct HandlerKeyHash {
    size_t operator()(const HandlerKey& k) const {
        size_t h = std::hash<uint64_t>()((uint64_t(k.receiver.index) << 32) | k.receiver.generation);
        for (unsigned char c : k.method) h = h * 131 + c;
        return h ^ k.eventType.hash_code();
    }
};

// A handler of events of type T: a method of an engine object (a component, usually) taking the event.
// The receiver is held by handle, so a delegate whose receiver has been destroyed is never called.
template <typename T>
class EventDelegate {
    static_assert(std::is_base_of_v<GameEvent, T>);

public:
    template <typename C>
    EventDelegate(C* receiver, void (C::*method)(const T&)) {
        static_assert(std::is_base_of_v<engine::Object, C>, "handlers belong to engine objects");
        static_assert(sizeof(method) <= sizeof(key_.method));
        key_.eventType = typeid(T);
        if (!receiver) return;
        key_.receiver = static_cast<const engine::Object*>(receiver)->Handle();
        std::memcpy(key_.method.data(), &method, sizeof(method));
        engine::ObjectHandle handle = key_.receiver;
        call_ = [handle, method](const T& e) {
            if (engine::Object* o = engine::Object::Resolve(handle)) (static_cast<C*>(o)->*method)(e);
        };
    }

    bool Valid() const { return static_cast<bool>(call_); }
    const HandlerKey& Key() const { return key_; }
    bool ReceiverAlive() const { return engine::Object::Resolve(key_.receiver) != nullptr; }
    void operator()(const T& e) const {
        if (call_) call_(e);
    }

private:
    HandlerKey key_;
    std::function<void(const T&)> call_;
};

}  // namespace Tovek::Events
