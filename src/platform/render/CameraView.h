#pragma once

#include "platform/engine/Math.h"
#include "platform/render/RectF.h"

namespace pb {

// What an orthographic camera shows on a screen of a given shape. The height
// seen is always 2 x halfHeight world units; the width follows the screen's
// aspect between 4:3 and 21:9. Screens outside that range get bars (top and
// bottom when narrower, left and right when wider), so no player sees more of
// the field than the art was made for.
struct CameraView {
    static constexpr float kMinAspect = 4.f / 3.f;
    static constexpr float kMaxAspect = 21.f / 9.f;

    Vec2 center;           // world point at the middle of the viewport
    float halfHeight = 5;  // world units from the centre to the top edge
    RectF viewport;        // where the world is drawn, in screen pixels
    Vec2 screen;           // the whole output, in pixels

    static CameraView fit(Vec2 center, float halfHeight, Vec2 screenSize);

    float aspect() const { return viewport.h > 0 ? viewport.w / viewport.h : 1; }
    float halfWidth() const { return halfHeight * aspect(); }
    float pixelsPerUnit() const { return halfHeight > 0 ? viewport.h / (2 * halfHeight) : 0; }

    // Screen pixels: x right, y down from the output's top-left corner.
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screenPoint) const;
    // The world-to-screen map as one affine, for drawing.
    Affine2 screenFromWorld() const;

    // The edges of the view in world units.
    float left() const { return center.x - halfWidth(); }
    float right() const { return center.x + halfWidth(); }
    float bottom() const { return center.y - halfHeight; }
    float top() const { return center.y + halfHeight; }
};

// outer(inner(p)).
inline Affine2 compose(const Affine2& outer, const Affine2& inner) {
    Affine2 r;
    r.a = outer.a * inner.a + outer.b * inner.c;
    r.b = outer.a * inner.b + outer.b * inner.d;
    r.c = outer.c * inner.a + outer.d * inner.c;
    r.d = outer.c * inner.b + outer.d * inner.d;
    r.t = outer.apply(inner.t);
    return r;
}

}  // namespace pb
