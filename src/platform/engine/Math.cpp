/*
 * Builds and combines the 3x3 matrices and offsets behind transforms. Elements are m[row][column]
 * and vectors are columns, so in a product the right-hand matrix acts first. The rotation and
 * scale builders fill in only the elements that differ from the identity a new Mat3 starts as, and
 * angles are in degrees.
 */
#include "platform/engine/Math.h"

namespace pb {

Mat3 Mat3::rotationX(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat3 r;
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}

// The minus sign sits below the diagonal here, unlike in X and Z: 90 degrees turns (0, 0, 1) into
// (1, 0, 0).
Mat3 Mat3::rotationY(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat3 r;
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}

// 90 degrees turns (1, 0, 0) into (0, 1, 0), up to rounding.
Mat3 Mat3::rotationZ(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat3 r;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

Mat3 Mat3::scale(Vec3 s) {
    Mat3 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Mat3 Mat3::operator*(const Mat3& o) const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

Vec3 Mat3::operator*(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

float Mat3::determinant() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Mat3 Mat3::inverse() const {
    float det = determinant();
    // A zero scale makes the map singular; treat it as identity rather than
    // spreading infinities through every child.
    if (std::abs(det) < 1e-12f) return {};
    // The cofactors below are written already transposed, so each needs only this factor. A scale
    // of (2, 4, 5) has determinant 40, and r.m[0][0] is 20 / 40 = 0.5.
    float inv = 1.f / det;
    Mat3 r;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    return r;
}

Affine Affine::inverse() const {
    Mat3 inv = linear.inverse();
    // Undoing v * linear + offset means taking the offset off first, so it must pass through the
    // inverse too: scale 2 with offset (6, 0, 0) inverts to scale 0.5 with offset (-3, 0, 0).
    return {inv, -(inv * offset)};
}

}  // namespace pb
