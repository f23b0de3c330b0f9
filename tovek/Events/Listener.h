#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace Tovek::Events {

// A callback with an identity, so that the registries can add and remove it again: a method of an
// engine object (held by handle, never called once the object is gone) or a plain function. Two
// listeners naming the same method of the same object, or the same function, are equal.
template <typename... Args>
class Listener {
public:
    Listener() = default;

    template <typename C>
    Listener(C* receiver, void (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<engine::Object, C>, "listeners are engine objects");
        static_assert(sizeof(method) <= sizeof(method_));
        if (!receiver) return;
        receiver_ = static_cast<const engine::Object*>(receiver)->Handle();
        std::memcpy(method_.data(), &method, sizeof(method));
        engine::ObjectHandle handle = receiver_;
        call_ = [handle, method](Args... args) {
            if (engine::Object* o = engine::Object::Resolve(handle)) (static_cast<C*>(o)->*method)(args...);
        };
    }

    // NOLINTNEXTLINE(google-explicit-constructor): a function is a listener as it stands.
    Listener(void (*function)(Args...)) {
        if (!function) return;
        static_assert(sizeof(function) <= sizeof(method_));
        std::memcpy(method_.data(), &function, sizeof(function));
        call_ = function;
    }

    bool Valid() const { return static_cast<bool>(call_); }
    void operator()(Args... args) const {
        if (call_) call_(args...);
    }
    bool operator==(const Listener& o) const { return receiver_ == o.receiver_ && method_ == o.method_; }

private:
    engine::ObjectHandle receiver_;
    std::array<unsigned char, 16> method_{};
    std::function<void(Args...)> call_;
};

// Removes the last occurrence of `listener`, as taking one listener out of a combined callback does.
template <typename L>
bool RemoveLastOccurrence(std::vector<L>& listeners, const L& listener) {
    auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
    if (found == listeners.rend()) return false;
    listeners.erase(std::next(found).base());
    return true;
}

}  // namespace Tovek::Events
