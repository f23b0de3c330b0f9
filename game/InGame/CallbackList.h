#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

// A list of parameterless callbacks: the hub's run events (`GameManager::GameEvent`, `OnNewGame`).
// Listeners are called in the order they subscribed. While the list is raised a listener may
// subscribe or unsubscribe anyone, itself included: one removed during a raise is not called any more
// (it has been disabled), one added is called from the next raise on. A listener whose component has
// been destroyed without unsubscribing is never called, and its entry is dropped.
class CallbackList {
public:
    using Token = uint64_t;

    // A method of a component (any engine object). The same method of the same object is one
    // subscription however often it is added, so the object may rebuild the pair to unsubscribe.
    template <typename C>
    Token Add(C* receiver, void (C::*method)()) {
        static_assert(std::is_base_of_v<engine::Object, C>, "listeners are engine objects");
        if (!receiver) return 0;
        Key key = MakeKey(receiver, method);
        if (Token existing = Find(key)) return existing;
        engine::ObjectHandle handle = key.receiver;
        return Insert(key, [handle, method] {
            if (engine::Object* o = engine::Object::Resolve(handle)) (static_cast<C*>(o)->*method)();
        });
    }
    template <typename C>
    void Remove(C* receiver, void (C::*method)()) {
        if (receiver) Remove(Find(MakeKey(receiver, method)));
    }

    // A free callback that lives as long as `owner` (when given); removed by its token.
    Token Add(std::function<void()> callback, const engine::Object* owner = nullptr);
    void Remove(Token token);

    void Raise();
    void operator()() { Raise(); }

    // Live subscriptions whose owner still exists.
    size_t Count() const;
    void Clear();

private:
    struct Key {
        engine::ObjectHandle receiver;
        std::array<unsigned char, 16> method{};
        bool operator==(const Key& o) const { return receiver == o.receiver && method == o.method; }
    };
    struct Entry {
        Token token = 0;
        Key key;
        bool keyed = false;              // identified by (receiver, method)
        bool owned = false;              // key.receiver must be alive for the callback to run
        std::function<void()> callback;  // empty once removed
    };
    template <typename C>
    static Key MakeKey(C* receiver, void (C::*method)()) {
        static_assert(sizeof(method) <= sizeof(Key::method));
        Key key;
        key.receiver = static_cast<const engine::Object*>(receiver)->Handle();
        std::memcpy(key.method.data(), &method, sizeof(method));
        return key;
    }
    Token Find(const Key& key) const;
    Token Insert(const Key& key, std::function<void()> callback);
    void Compact();

    std::vector<Entry> entries_;
    Token nextToken_ = 1;
    int raising_ = 0;
    bool hasRemoved_ = false;
};
