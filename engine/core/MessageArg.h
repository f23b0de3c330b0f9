/*
 * Defines the value a message can carry and how a receiver reads it as the type it wants. ArgAs
 * picks its branch at compile time from the wanted type, then tests what the variant holds; on a
 * mismatch it returns false and leaves `out` untouched.
 */
#pragma once
#include <string>
#include <variant>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class SceneObject;

// The one optional argument of a message sent by method name.
using MessageArg =
    std::variant<std::monostate, bool, int, float, Vector2, Vector3, Color, std::string, Ref<SceneObject>>;

namespace detail {
// Reads an argument as A; numbers convert between int and float as a script engine would.
template <typename A>
bool ArgAs(const MessageArg& arg, A& out) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, float>) {
        if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
        // Widening goes one way only: an int is accepted as a float, but the int branch refuses a
        // float.
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
        return false;
    } else if constexpr (std::is_same_v<D, int>) {
        if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
        return false;
    } else if constexpr (std::is_same_v<D, Vector3>) {
        if (auto* v = std::get_if<Vector3>(&arg)) return out = *v, true;
        if (auto* v2 = std::get_if<Vector2>(&arg)) return out = Vector3(*v2), true;
        return false;
    } else if constexpr (std::is_same_v<D, Vector2>) {
        if (auto* v = std::get_if<Vector2>(&arg)) return out = *v, true;
        // Drops z, while the Vector3 branch above accepts a Vector2.
        if (auto* v3 = std::get_if<Vector3>(&arg)) return out = v3->xy(), true;
        return false;
    } else if constexpr (std::is_same_v<D, SceneObject*>) {
        // Success means the argument was a reference; the pointer is whatever Get returns.
        if (auto* r = std::get_if<Ref<SceneObject>>(&arg)) return out = r->Get(), true;
        return false;
    } else if constexpr (std::is_same_v<D, MessageArg>) {
        out = arg;
        return true;
    } else {
        // get_if compiles only for types listed in the variant, so an unsupported parameter type
        // is a build error.
        if (auto* v = std::get_if<D>(&arg)) return out = *v, true;
        return false;
    }
}
}  // namespace detail

}  // namespace engine
