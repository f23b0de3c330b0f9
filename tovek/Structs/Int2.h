#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Tovek {

// Integer vector with a declared fixed-point scale of 1/1000. Sums wrap at 32 bits like the platform
// integers they came from, computed unsigned so that the wrap is defined.
struct Int2 {
    static constexpr int Precision = 1000;
    static constexpr float FloatPrecision = 1000.0f;
    static constexpr float PrecisionFactor = 0.001f;

    int x = 0;
    int y = 0;

    constexpr Int2() = default;
    constexpr Int2(int x_, int y_) : x(x_), y(y_) {}

    static constexpr int WrapAdd(int a, int b) {
        return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    static constexpr int WrapSub(int a, int b) {
        return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }

    constexpr Int2 operator+(Int2 o) const { return {WrapAdd(x, o.x), WrapAdd(y, o.y)}; }
    constexpr Int2 operator-(Int2 o) const { return {WrapSub(x, o.x), WrapSub(y, o.y)}; }
    constexpr Int2& operator+=(Int2 o) { return *this = *this + o; }
    constexpr bool operator==(const Int2&) const = default;
};

}  // namespace Tovek

template <>
struct std::hash<Tovek::Int2> {
    size_t operator()(const Tovek::Int2& v) const noexcept {
        return std::hash<uint64_t>{}((static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) |
                                     static_cast<uint32_t>(v.y));
    }
};
