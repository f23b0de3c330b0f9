#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A list of callbacks taking Args. Listeners are called in the order they subscribed. While the list is
// raised a listener may subscribe or unsubscribe anyone, itself included: one removed during a raise is
// not called any more, one added is called from the next raise on. A listener whose object has been
// destroyed without unsubscribing is never called, and its entry is dropped.
template <typename... Args>
class CallbackList {
public:
    using Token = uint64_t;
    using Callback = std::function<void(Args...)>;

    // A method of an engine object. The same method of the same object is one subscription however
    // often it is added, so the object may name the pair again to unsubscribe.
    template <typename C>
    Token Add(C* receiver, void (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<Object, C>, "listeners are engine objects");
        if (!receiver) return 0;
        Key key = MakeKey(receiver, method);
        if (Token existing = Find(key)) return existing;
        ObjectHandle handle = key.receiver;
        return Insert(key, true, true, [handle, method](Args... args) {
            if (Object* o = Object::Resolve(handle)) (static_cast<C*>(o)->*method)(args...);
        });
    }
    template <typename C>
    void Remove(C* receiver, void (C::*method)(Args...)) {
        if (receiver) Remove(Find(MakeKey(receiver, method)));
    }

    // A free callback that lives as long as `owner` (when given); removed by its token.
    Token Add(Callback callback, const Object* owner = nullptr) {
        if (!callback) return 0;
        Key key;
        if (owner) key.receiver = owner->Handle();
        return Insert(key, false, owner != nullptr, std::move(callback));
    }

    void Remove(Token token) {
        if (!token) return;
        for (Entry& e : entries_) {
            if (e.token != token || !e.callback) continue;
            e.callback = nullptr;  // emptied, not erased: a raise under way walks the list by index
            hasRemoved_ = true;
            break;
        }
        if (!raising_) Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        // Listeners added while the list runs land past `count` and wait for the next raise.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = entries_[i];
            if (!e.callback) continue;
            if (e.owned && !Object::Resolve(e.key.receiver)) {
                e.callback = nullptr;
                hasRemoved_ = true;
                continue;
            }
            // A copy: the call may empty its own entry or grow the list under it.
            Callback call = e.callback;
            call(args...);
        }
        --raising_;
        if (!raising_) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    // Live subscriptions whose owner still exists.
    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.callback && (!e.owned || Object::Resolve(e.key.receiver));
        return n;
    }
    void Clear() {
        for (Entry& e : entries_) e.callback = nullptr;
        hasRemoved_ = true;
        if (!raising_) Compact();
    }

private:
    struct Key {
        ObjectHandle receiver;
        std::array<unsigned char, 16> method{};
        bool operator==(const Key& o) const { return receiver == o.receiver && method == o.method; }
    };
    struct Entry {
        Token token = 0;
        Key key;
        bool keyed = false;  // identified by (receiver, method)
        bool owned = false;  // key.receiver must be alive for the callback to run
        Callback callback;   // empty once removed
    };
    template <typename C>
    static Key MakeKey(C* receiver, void (C::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Key::method));
        Key key;
        key.receiver = static_cast<const Object*>(receiver)->Handle();
        std::memcpy(key.method.data(), &method, sizeof(method));
        return key;
    }
    Token Find(const Key& key) const {
        for (const Entry& e : entries_)
            if (e.keyed && e.callback && e.key == key && Object::Resolve(e.key.receiver)) return e.token;
        return 0;
    }
    Token Insert(const Key& key, bool keyed, bool owned, Callback callback) {
        Entry e;
        e.token = nextToken_++;
        e.key = key;
        e.keyed = keyed;
        e.owned = owned;
        e.callback = std::move(callback);
        entries_.push_back(std::move(e));
        return entries_.back().token;
    }
    void Compact() {
        if (!hasRemoved_) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.callback; });
        hasRemoved_ = false;
    }

    std::vector<Entry> entries_;
    Token nextToken_ = 1;
    int raising_ = 0;
    bool hasRemoved_ = false;
};

}  // namespace engine
