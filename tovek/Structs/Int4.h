#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/render/Vector4.h"
#include "tovek/Structs/Int2.h"

namespace Tovek {

// Four-component sibling of Int2 and Int3 at the same 1/1000 scale. `w` is carried along (set by the
// constructors, taken from the left operand by the operators) but takes no part in comparisons,
// arithmetic, magnitudes, hashing or text. All integer arithmetic wraps at 32 bits, computed unsigned so
// that the wrap is defined; a float result is rounded half to even and saturates at the int range
// (NaN gives 0), so no input makes a conversion undefined.
struct Int4 {
    static constexpr int Precision = Int2::Precision;
    static constexpr float FloatPrecision = Int2::FloatPrecision;
    static constexpr float PrecisionFactor = Int2::PrecisionFactor;

    int x = 0;
    int y = 0;
    int z = 0;
    int w = 0;

    constexpr Int4() = default;
    constexpr Int4(int x_, int y_, int z_, int w_) : x(x_), y(y_), z(z_), w(w_) {}
    Int4(float x_, float y_, float z_, float w_);
    explicit Int4(engine::Vector4 v) : Int4(v.x, v.y, v.z, v.w) {}

    explicit operator engine::Vector3() const;
    // "( x, y, z)".
    std::string ToString() const;
    operator std::string() const { return ToString(); }

    bool operator==(const Int4& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Int4& o) const { return !(*this == o); }
    // False for nothing (a null pointer), as for a missing object.
    bool Equals(const Int4* other) const { return other && *this == *other; }

    Int4 operator+(const Int4& o) const;
    Int4 operator-(const Int4& o) const;
    Int4 operator*(int k) const;
    Int4 operator*(float k) const;
    Int4 operator*(engine::Vector3 v) const;
    Int4 operator/(float k) const;

    // x for 0, y for 1, z for any other index.
    int operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    static int Dot(const Int4& a, const Int4& b);

    float magnitude() const;
    float safeMagnitude() const { return magnitude(); }
    int costMagnitude() const;
    float worldMagnitude() const { return magnitude() * PrecisionFactor; }
    float sqrMagnitude() const;
    int unsafeSqrMagnitude() const;
    float safeSqrMagnitude() const;

    // Scales x, y, z so that the magnitude becomes `newMagn` (multiplied first, in wrapping 32-bit
    // arithmetic, then divided by the old magnitude); a zero vector stays as it is.
    Int4 NormalizeTo(int newMagn);

    int GetHashCode() const;

    // A float rounded half to even, saturated at the int range; NaN gives 0.
    static int Round(double v);
    static int WrapMul(int a, int b) {
        return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    }
};

}  // namespace Tovek

template <>
struct std::hash<Tovek::Int4> {
    size_t operator()(const Tovek::Int4& v) const noexcept { return static_cast<size_t>(v.GetHashCode()); }
};
