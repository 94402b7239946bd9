/*
 * Turns an element's rectangle, sprite and fill settings into quads, triangle fans or nine-slices
 * on the screen. Drawing picks the sprite, may shrink the rectangle to the sprite's proportions,
 * and then either hands a nine-slice to the renderer or maps the points of fillShape to screen
 * positions and texture coordinates. Those points live in a unit square with y up, so the fill
 * geometry knows nothing of the element's size. A sprite set as an object wins over the name until
 * a name is set again.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace pb {
namespace {

// Where a ray from the centre of the unit square at `deg` leaves it.
Vec2 squareEdge(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    // The larger component reaches the border first, so it sets the distance: at 45 degrees both
    // are about 0.707 and the point is the corner (1, 1). One of them is at least 0.707, so the
    // divisor is never zero.
    float t = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

}  // namespace

void UiImage::setSprite(std::string name) {
    spriteName_ = std::move(name);
    // draw prefers own_, so without the reset the new name would have no effect.
    own_.reset();
}

void UiImage::setSprite(const Sprite& sprite) {
    own_ = sprite;
    spriteName_ = sprite.name;
}

void UiImage::setNativeSize(const Sprite& sprite) {
    rectTransform().setSize({sprite.width, sprite.height});
}

std::vector<Vec2> UiImage::fillShape() const {
    float amount = type == Type::Filled ? std::clamp(fillAmount, 0.f, 1.f) : 1.f;
    if (amount <= 0) return {};
    // A full radial fill is a plain rectangle as well, which leaves the fan below with sweeps
    // under 360 degrees.
    if (type != Type::Filled || fillMethod != FillMethod::Radial || amount >= 1) {
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        if (type == Type::Filled && fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1)
                x0 = 1 - amount;
            else
                x1 = amount;
        } else if (type == Type::Filled && fillMethod == FillMethod::Vertical) {
            if (fillOrigin == 1)
                y0 = 1 - amount;
            else
                y1 = amount;
        }
        // Runs from top-left clockwise, the order draw passes on as a quad. A horizontal fill of
        // 0.25 from the right has x0 = 0.75.
        return {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    }
    // A fan from the centre along the border, from the start angle through
    // every corner passed to the end angle.
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = amount * 360.f * (clockwise ? -1.f : 1.f);
    std::vector<Vec2> fan{{0.5f, 0.5f}, squareEdge(start)};
    float dir = clockwise ? -1.f : 1.f;
    // Corners sit at 45 + k * 90 degrees.
    float k = dir > 0 ? std::floor((start - 45) / 90) + 1 : std::ceil((start - 45) / 90) - 1;
    // Half a clockwise turn from the bottom starts at -90 with sweep -180: k begins at -2, the
    // corners -135 and -225 are added, and -315 ends the loop.
    for (;; k += dir) {
        float corner = 45 + k * 90;
        // A corner exactly at the end angle is left out, as the end point pushed below already
        // stands there.
        if ((corner - start) * dir >= std::abs(sweep)) break;
        fan.push_back(squareEdge(corner));
    }
    fan.push_back(squareEdge(start + sweep));
    return fan;
}

void UiImage::draw(UiPainter& painter) {
    RectTransform& rt = rectTransform();
    RectTransform::Rect r = rt.rect();
    if (r.size().x <= 0 || r.size().y <= 0 || color.a <= 0) return;
    const Sprite* sprite = own_ ? &*own_ : painter.sprite(spriteName_);
    TextureId tex = sprite ? sprite->texture : Renderer::kNoTexture;
    RectF uv = sprite ? sprite->uv : RectF{0, 0, 1, 1};

    // Fits the sprite inside the rectangle, centred: a square sprite in 200 by 100 is drawn 100 by
    // 100.
    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0) {
        Vec2 size = r.size();
        float aspect = sprite->width / sprite->height;
        Vec2 fit = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y}
                                            : Vec2{size.x, size.x / aspect};
        Vec2 c = r.center();
        r = {c - fit * 0.5f, c + fit * 0.5f};
    }

    if (type == Type::Sliced && sprite && !sprite->slice.empty()) {
        // The renderer's nine-slice is axis-aligned: sliced panels are not rotated.
        Vec2 a = rt.localToScreen({r.min.x, r.max.y}), b = rt.localToScreen({r.max.x, r.min.y});
        RectF dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        painter.renderer.drawNineSlice(*sprite, dst, color, rt.screenScale() * sliceScale);
        return;
    }

    std::vector<Vec2> shape = fillShape();
    if (shape.size() < 3) return;
    std::vector<Vertex> verts;
    verts.reserve(shape.size());
    for (Vec2 n : shape) {
        Vec2 local{r.min.x + n.x * r.size().x, r.min.y + n.y * r.size().y};
        // The shape's y points up but the texture's v grows downwards, hence 1 - n.y.
        Vec2 t{uv.x + n.x * uv.w, uv.y + (1 - n.y) * uv.h};
        verts.emplace_back(rt.localToScreen(local), color, t);
    }
    // Four points alone do not prove a rectangle: a radial fan with one corner also has centre,
    // start, corner and end, and goes to the triangles below.
    if (verts.size() == 4 &&
        (type != Type::Filled || fillMethod != FillMethod::Radial || fillAmount >= 1)) {
        Vertex q[4] = {verts[0], verts[1], verts[2], verts[3]};
        painter.renderer.drawQuad(tex, q);
        return;
    }
    std::vector<int> idx;
    // Every triangle shares vertex 0, the centre: five points give (0, 1, 2), (0, 2, 3) and (0, 3,
    // 4).
    for (size_t i = 1; i + 1 < verts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    painter.renderer.drawTriangles(tex, verts, idx);
}

}  // namespace pb
