/*
 * Turns rectangles in an object's own units into textured quads in screen pixels and hands them to
 * the renderer. Sprites, whole or sliced, go through quad, which transforms, culls and counts
 * them; line sends its quad to the renderer itself, so it is neither culled nor counted. The view
 * and the screen size are taken once, in the constructor, so a context does not follow later
 * changes to either.
 */
#include "platform/render/DrawContext.h"

#include <algorithm>

#include "platform/render/Atlas.h"

namespace pb {

DrawContext::DrawContext(Renderer& renderer, const Atlas& atlas, const CameraView& view)
    : renderer_(renderer),
      atlas_(atlas),
      view_(view),
      screenFromWorld_(view.screenFromWorld()),
      screenW_(renderer.size().x),
      screenH_(renderer.size().y) {}

void DrawContext::quad(TextureId texture, const Affine2& world, float x0, float y0, float x1,
                       float y1, RectF uv, Color color, Renderer::Blend blend) {
    Affine2 m = compose(screenFromWorld_, world);
    // Top left, top right, bottom right, bottom left as the object sees them: y1 is the local top
    // and is paired with uv.y, because v grows downwards.
    Vec2 p[4] = {m.apply({x0, y1}), m.apply({x1, y1}), m.apply({x1, y0}), m.apply({x0, y0})};
    float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    float maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    float maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    // Only the bounding box is tested, so a rotated quad just outside a screen corner may still be
    // drawn, but one that shows is not dropped.
    if (maxX < 0 || maxY < 0 || minX > screenW_ || minY > screenH_) {
        ++culled_;
        return;
    }
    const Vertex v[4] = {
        {p[0], color, {uv.x, uv.y}},
        {p[1], color, {uv.right(), uv.y}},
        {p[2], color, {uv.right(), uv.bottom()}},
        {p[3], color, {uv.x, uv.bottom()}},
    };
    renderer_.drawQuad(texture, v, blend);
    ++drawn_;
}

void DrawContext::sprite(const Sprite& s, const Affine2& world, Color color, bool flipX, bool flipY,
                         Renderer::Blend blend) {
    Vec2 size = s.worldSize();
    // With pivot.x 0.25 and a width of 2 the picture spans -0.5 to 1.5; flipped it runs from 0.5
    // to -1.5. quad still puts uv.x at x0, and that mirrors the picture.
    float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
    // Mirroring about the pivot: the picture's left edge goes to the right.
    if (flipX) x0 = -x0, x1 = -x1;
    if (flipY) y0 = -y0, y1 = -y1;
    quad(s.texture, world, x0, y0, x1, y1, s.uv, color, blend);
}

void DrawContext::slicedSprite(const Sprite& s, const Affine2& world, Vec2 size, Color color,
                               bool flipX, bool flipY, Renderer::Blend blend) {
    if (s.slice.empty() || s.width <= 0 || s.height <= 0) {
        // No borders: the whole picture stretched to the size.
        Vec2 own = s.worldSize();
        Affine2 scaled = world;
        // A picture without width or height keeps a factor of 1 instead of dividing by zero.
        float kx = own.x > 0 ? size.x / own.x : 1, ky = own.y > 0 ? size.y / own.y : 1;
        scaled.a *= kx;
        scaled.c *= kx;
        scaled.b *= ky;
        scaled.d *= ky;
        sprite(s, scaled, color, flipX, flipY, blend);
        return;
    }
    const float k = 1.f / Sprite::kPixelsPerUnit;
    Insets b = s.slice * k;
    // Borders wider than the size shrink in proportion.
    float sx = b.left + b.right > size.x && b.left + b.right > 0 ? size.x / (b.left + b.right) : 1;
    float sy = b.top + b.bottom > size.y && b.top + b.bottom > 0 ? size.y / (b.top + b.bottom) : 1;
    float left = -s.pivot.x * size.x, bottom = -s.pivot.y * size.y;
    // Borders of 0.5 and 1.5 on a width of 1 give sx 0.5: both inner edges land 0.25 from the
    // left, and the middle column has no width.
    float xs[4] = {left, left + b.left * sx, left + size.x - b.right * sx, left + size.x};
    float ys[4] = {bottom, bottom + b.bottom * sy, bottom + size.y - b.top * sy, bottom + size.y};
    float du = s.uv.w / s.width, dv = s.uv.h / s.height;
    // Texture columns left to right; rows bottom to top (v grows downwards).
    float us[4] = {s.uv.x, s.uv.x + s.slice.left * du, s.uv.right() - s.slice.right * du,
                   s.uv.right()};
    float vs[4] = {s.uv.bottom(), s.uv.bottom() - s.slice.bottom * dv, s.uv.y + s.slice.top * dv,
                   s.uv.y};
    float fx = flipX ? -1.f : 1.f, fy = flipY ? -1.f : 1.f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Needs xs and ys ascending, so the flip is applied only to the corners passed on
            // below.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            RectF uv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            quad(s.texture, world, xs[col] * fx, ys[row] * fy, xs[col + 1] * fx, ys[row + 1] * fy,
                 uv, color, blend);
        }
}

void DrawContext::line(Vec2 a, Vec2 b, float width, Color color) {
    Vec2 sa = screenFromWorld_.apply(a), sb = screenFromWorld_.apply(b);
    // Taken after the transform to the screen, so the width stays in pixels at any zoom.
    Vec2 d = (sb - sa).normalized();
    Vec2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
    // The white patch's whole region: a region of zero size would make the
    // software renderer's rectangle path draw nothing.
    const Sprite& w = atlas_.white();
    const Vertex v[4] = {{sa + n, color, {w.uv.x, w.uv.y}},
                         {sb + n, color, {w.uv.right(), w.uv.y}},
                         {sb - n, color, {w.uv.right(), w.uv.bottom()}},
                         {sa - n, color, {w.uv.x, w.uv.bottom()}}};
    renderer_.drawQuad(w.texture, v, Renderer::Blend::Alpha);
}

}  // namespace pb
