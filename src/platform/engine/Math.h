/*
 * Small value types for 2D and 3D vector and transform arithmetic, with angles taken in degrees. A
 * transform is held as an Affine, a 3x3 linear part plus an offset, and transforms compose by
 * multiplication; Affine2 keeps just the x-y coefficients, laid out flat. Points go through apply,
 * which adds the offset, while directions go through applyVector, which leaves it out.
 */
#pragma once

#include <cmath>
#include <numbers>

namespace pb {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    // A length of 1e-9 or less gives the zero vector instead of a division by almost nothing, so
    // callers must allow for a result without direction.
    Vec2 normalized() const {
        float l = length();
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// The z part of the 3D cross product, so its sign tells the turn from a to b: (1, 0) and (0, 1)
// give 1, swapped they give -1.
constexpr float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float distance(Vec2 a, Vec2 b) {
    return (a - b).length();
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

// Positive angles turn x towards y: (1, 0) by 90 degrees gives about (0, 1).
inline Vec2 rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// From `from` to `to` as t runs over [0, 1], easing in and out (clamped outside it).
inline float smoothStep(float from, float to, float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    // The slope is zero at both ends: t = 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0.5 stays
    // 0.5.
    t = t * t * (3 - 2 * t);
    return from + (to - from) * t;
}

// Row-major 3x3 matrix; enough for the rotations and scales of a transform.
struct Mat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Mat3 identity() { return {}; }
    static Mat3 rotationX(float deg);
    static Mat3 rotationY(float deg);
    static Mat3 rotationZ(float deg);
    static Mat3 scale(Vec3 s);

    Mat3 operator*(const Mat3& o) const;
    Vec3 operator*(Vec3 v) const;
    float determinant() const;
    Mat3 inverse() const;
};

// A 3D affine map restricted to what the 2D game needs: linear part + offset.
struct Affine {
    Mat3 linear;
    Vec3 offset;

    // The right-hand map is applied first, so a child's map goes on the right of its parent's. Its
    // offset must pass through this linear part before this offset is added.
    Affine operator*(const Affine& o) const {
        return {linear * o.linear, linear * o.offset + offset};
    }
    Vec3 apply(Vec3 p) const { return linear * p + offset; }
    Vec3 applyVector(Vec3 v) const { return linear * v; }
    Affine inverse() const;
};

// The x-y projection of an affine map: what drawing and physics see.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // [a b; c d]
    Vec2 t;

    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    // True when exactly one axis is flipped, as a = -1, d = 1 gives -1; flipping both gives 1,
    // which is a half turn.
    bool mirrored() const { return determinant() < 0; }
};

}  // namespace pb
