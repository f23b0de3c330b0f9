/*
 * Borrows Int2's wrapping helpers for its sums and Int2's hash for x and y, so a change there
 * changes this type too. Equality and hash both cover x, y and z, as unordered containers need.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "tovek/Structs/Int2.h"

namespace Tovek {

// Three-component sibling of Int2, same scale and the same defined 32-bit wrap.
struct Int3 {
    static constexpr int Precision = 1000;
    static constexpr float FloatPrecision = 1000.0f;
    static constexpr float PrecisionFactor = 0.001f;

    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Int3() = default;
    constexpr Int3(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

    constexpr Int3 operator+(Int3 o) const {
        return {Int2::WrapAdd(x, o.x), Int2::WrapAdd(y, o.y), Int2::WrapAdd(z, o.z)};
    }
    constexpr Int3 operator-(Int3 o) const {
        return {Int2::WrapSub(x, o.x), Int2::WrapSub(y, o.y), Int2::WrapSub(z, o.z)};
    }
    constexpr Int3& operator+=(Int3 o) { return *this = *this + o; }
    constexpr bool operator==(const Int3&) const = default;
};

}  // namespace Tovek

template <>
struct std::hash<Tovek::Int3> {
    size_t operator()(const Tovek::Int3& v) const noexcept {
        size_t h = std::hash<Tovek::Int2>{}(Tovek::Int2(v.x, v.y));
        // Mixing shifted copies of the x-y hash into z's before the xor makes the components'
        // places count, so the same numbers in another order tend to hash apart.
        return h ^ (std::hash<int>{}(v.z) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    }
};
