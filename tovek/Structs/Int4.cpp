/*
 * Implements fixed-point vector arithmetic in which integer operations wrap through the unsigned
 * helpers and float results go through Round. Lengths come in several forms that differ in unit
 * and in overflow behaviour, so they are not interchangeable.
 */
#include "tovek/Structs/Int4.h"

#include <climits>
#include <cmath>

namespace Tovek {

int Int4::Round(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);
    // The bounds are tested while the value is still a double, because casting an infinity or an
    // out-of-range value to int is undefined. In the default rounding mode 2.5 gives 2 and 3.5
    // gives 4.
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

// Takes world units and stores thousandths: 1.5 becomes 1500. The integer constructor stores its
// arguments unscaled, so Int4(1, 0, 0, 0) and Int4(1.0f, 0.0f, 0.0f, 0.0f) differ by a factor of
// 1000.
Int4::Int4(float x_, float y_, float z_, float w_)
    : x(Round(static_cast<double>(x_ * FloatPrecision))),
      y(Round(static_cast<double>(y_ * FloatPrecision))),
      z(Round(static_cast<double>(z_ * FloatPrecision))),
      w(Round(static_cast<double>(w_ * FloatPrecision))) {}

Int4::operator engine::Vector3() const {
    return {x * PrecisionFactor, y * PrecisionFactor, z * PrecisionFactor};
}

std::string Int4::ToString() const {
    return "( " + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

Int4 Int4::operator+(const Int4& o) const {
    return {Int2::WrapAdd(x, o.x), Int2::WrapAdd(y, o.y), Int2::WrapAdd(z, o.z), w};
}

Int4 Int4::operator-(const Int4& o) const {
    return {Int2::WrapSub(x, o.x), Int2::WrapSub(y, o.y), Int2::WrapSub(z, o.z), w};
}

Int4 Int4::operator*(int k) const {
    return {WrapMul(x, k), WrapMul(y, k), WrapMul(z, k), w};
}

Int4 Int4::operator*(float k) const {
    return {Round(static_cast<float>(x) * k), Round(static_cast<float>(y) * k),
            Round(static_cast<float>(z) * k), w};
}

Int4 Int4::operator*(engine::Vector3 v) const {
    return {Round(static_cast<float>(x) * v.x), Round(static_cast<float>(y) * v.y),
            Round(static_cast<float>(z) * v.z), w};
}

// A zero divisor is left to Round: for k = 0 a positive component saturates at INT_MAX, a negative
// one at INT_MIN, and 0 / 0 is NaN and gives 0.
Int4 Int4::operator/(float k) const {
    return {Round(static_cast<float>(x) / k), Round(static_cast<float>(y) / k),
            Round(static_cast<float>(z) / k), w};
}

int Int4::Dot(const Int4& a, const Int4& b) {
    return Int2::WrapAdd(Int2::WrapAdd(WrapMul(a.x, b.x), WrapMul(a.y, b.y)), WrapMul(a.z, b.z));
}

float Int4::sqrMagnitude() const {
    // Widened before squaring, since 50000 squared is already past the int range. The result is in
    // squared thousandths.
    double dx = x, dy = y, dz = z;
    return static_cast<float>(dx * dx + dy * dy + dz * dz);
}

float Int4::magnitude() const {
    double dx = x, dy = y, dz = z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

int Int4::costMagnitude() const {
    return Round(magnitude());
}

int Int4::unsafeSqrMagnitude() const {
    // Stays in wrapping int arithmetic, so it holds only while the sum of squares fits: a lone
    // component of 50000 gives -1794967296.
    return Dot(*this, *this);
}

float Int4::safeSqrMagnitude() const {
    // Scaled to world units before squaring: (3000, 4000, 0) gives about 25 here, but 25000000
    // from sqrMagnitude.
    float fx = x * PrecisionFactor, fy = y * PrecisionFactor, fz = z * PrecisionFactor;
    return fx * fx + fy * fy + fz * fz;
}

Int4 Int4::NormalizeTo(int newMagn) {
    // Read once, before any component changes, so that all three are divided by the same length:
    // (3, 4, 0) to 10 has m = 5 and becomes (6, 8, 0). Each component times `newMagn` has to fit
    // in an int for the direction to hold.
    float m = magnitude();
    if (m == 0.0f) return *this;
    x = Round(static_cast<float>(WrapMul(x, newMagn)) / m);
    y = Round(static_cast<float>(WrapMul(y, newMagn)) / m);
    z = Round(static_cast<float>(WrapMul(z, newMagn)) / m);
    return *this;
}

int Int4::GetHashCode() const {
    return Int2::WrapAdd(Int2::WrapAdd(WrapMul(x, 9), WrapMul(y, 10)), WrapMul(z, 11));
}

}  // namespace Tovek
