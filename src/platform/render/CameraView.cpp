/*
 * Fits a camera's view into a screen and converts points between world units and screen pixels,
 * with every conversion based on the viewport that fit works out.
 */
#include "platform/render/CameraView.h"

#include <algorithm>

namespace pb {

CameraView CameraView::fit(Vec2 center, float halfHeight, Vec2 screenSize) {
    CameraView v;
    v.center = center;
    v.halfHeight = halfHeight;
    v.screen = screenSize;
    // At least one pixel each way, so a zero-sized screen cannot cause a division by zero.
    float w = std::max(screenSize.x, 1.f), h = std::max(screenSize.y, 1.f);
    // A 1000 x 1000 screen has aspect 1, raised to 4:3, so the viewport is 750 high with bars of
    // 125.
    float aspect = std::clamp(w / h, kMinAspect, kMaxAspect);
    float vw = w, vh = h;
    if (w / h > aspect)
        vw = h * aspect;  // too wide: bars left and right
    else if (w / h < aspect)
        vh = w / aspect;  // too narrow: bars top and bottom
    v.viewport = {(w - vw) * 0.5f, (h - vh) * 0.5f, vw, vh};
    return v;
}

Vec2 CameraView::worldToScreen(Vec2 p) const {
    float ppu = pixelsPerUnit();
    return {viewport.x + viewport.w * 0.5f + (p.x - center.x) * ppu,
            viewport.y + viewport.h * 0.5f - (p.y - center.y) * ppu};
}

Vec2 CameraView::screenToWorld(Vec2 s) const {
    float ppu = pixelsPerUnit();
    // The scale is 0 without a positive halfHeight or viewport height, and dividing by it would
    // give no usable point.
    if (ppu <= 0) return center;
    return {center.x + (s.x - viewport.x - viewport.w * 0.5f) / ppu,
            center.y - (s.y - viewport.y - viewport.h * 0.5f) / ppu};
}

Affine2 CameraView::screenFromWorld() const {
    float ppu = pixelsPerUnit();
    Affine2 m;
    m.a = ppu;
    m.b = 0;
    m.c = 0;
    m.d = -ppu;
    // The same map as worldToScreen with the centre folded into the offset; change both together.
    m.t = {viewport.x + viewport.w * 0.5f - center.x * ppu,
           viewport.y + viewport.h * 0.5f + center.y * ppu};
    return m;
}

}  // namespace pb
