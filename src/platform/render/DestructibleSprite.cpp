/*
 * Keeps a layer of marks over an object's sprite. stamp() maps a world-space stamp into a pixel
 * buffer, paints or erases there within the sprite's opaque parts, and notes the changed rectangle
 * and the tiles touched. draw() uploads that rectangle and draws the used tiles. The buffer is
 * made by the first stamp that overlaps the sprite, and it is the lasting copy: the texture can be
 * made again from it. Both stamp() and draw() place the layer through frame(), so a change there
 * moves marks and picture together.
 */
#include "platform/render/DestructibleSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {
namespace {

// The enabled instances, in the order they were enabled. The list does not own them, so each one
// must take itself out before it goes away.
std::vector<DestructibleSprite*>& live() {
    static std::vector<DestructibleSprite*> list;
    return list;
}

// The inverse of a 2D affine map; false when it squashes everything flat.
bool invert(const Affine2& m, Affine2& out) {
    float det = m.determinant();
    if (std::fabs(det) < 1e-12f) return false;
    float k = 1.f / det;
    out.a = m.d * k;
    out.b = -m.b * k;
    out.c = -m.c * k;
    out.d = m.a * k;
    // The inverse of p -> M p + t is M' p - M' t, so this needs the four inverted terms above. It
    // also reads m after out was written, so the two must not be the same object.
    out.t = {-(out.a * m.t.x + out.b * m.t.y), -(out.c * m.t.x + out.d * m.t.y)};
    return true;
}

// Bilinear sample of an RGBA picture at (u, v) in [0, 1] (v from the top),
// each channel 0..1, colour weighted by alpha so that edges do not darken.
struct Texel {
    float r = 0, g = 0, b = 0, a = 0;
};
Texel sample(const Image& img, float u, float v) {
    // Pixel centres lie at half steps. In a picture 4 wide, u = 0.5 gives x = 1.5, an equal mix of
    // pixels 1 and 2.
    float x = u * static_cast<float>(img.width) - 0.5f;
    float y = v * static_cast<float>(img.height) - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    Texel t;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Neighbours beyond the border repeat the edge pixel.
            int px = std::clamp(x0 + i, 0, img.width - 1);
            int py = std::clamp(y0 + j, 0, img.height - 1);
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const uint8_t* p = img.pixel(px, py);
            float a = p[3] / 255.f * w;
            t.r += p[0] / 255.f * a;
            t.g += p[1] / 255.f * a;
            t.b += p[2] / 255.f * a;
            t.a += a;
        }
    // The sums hold colour times alpha; dividing gives straight colour again. A fully clear sample
    // stays zero and avoids the division.
    if (t.a > 0) {
        t.r /= t.a;
        t.g /= t.a;
        t.b /= t.a;
    }
    return t;
}

}  // namespace

DestructibleSprite& DestructibleSprite::makeDestructible(SceneObject& object) {
    // A second call returns the component already there, with its marks.
    if (auto* d = object.get<DestructibleSprite>()) return *d;
    auto& d = object.add<DestructibleSprite>();
    if (auto* sr = object.get<SpriteRenderer>()) {
        // Right over the sprite: same layer and order, made after it.
        d.setSortingLayer(sr->sortingLayer());
        d.setOrderInLayer(sr->orderInLayer());
    }
    return d;
}

const std::vector<DestructibleSprite*>& DestructibleSprite::all() {
    return live();
}

// Repeats the clean-up of onDisable() and onDestroy(). That does no harm when they already ran:
// the erase finds nothing and releaseTexture() returns at once.
DestructibleSprite::~DestructibleSprite() {
    std::erase(live(), this);
    releaseTexture();
}

void DestructibleSprite::onEnable() {
    Drawable::onEnable();
    if (std::find(live().begin(), live().end(), this) == live().end()) live().push_back(this);
}

// Pixels and texture are kept, so the marks are back when the component is enabled again.
void DestructibleSprite::onDisable() {
    Drawable::onDisable();
    std::erase(live(), this);
}

void DestructibleSprite::onDestroy() {
    releaseTexture();
}

void DestructibleSprite::releaseTexture() {
    if (texture_ == Renderer::kNoTexture) return;
    // The texture belongs to the renderer of the atlas it was made beside; when
    // that renderer is gone, so is the texture.
    const Atlas* atlas = RenderSystem::activeAtlas();
    if (renderer_ && atlas && atlas->generation() == atlasGeneration_)
        renderer_->destroyTexture(texture_);
    texture_ = Renderer::kNoTexture;
    renderer_ = nullptr;
}

SpriteRenderer* DestructibleSprite::sprite() const {
    return object().get<SpriteRenderer>();
}

// Gives the picture's rectangle in local units, with y0 the bottom edge. A flip negates both ends,
// so x0 may be greater than x1, and callers must use the signed width. For a width of 2 and pivot
// 0.25, x runs from -0.5 to 1.5, or flipped from 0.5 to -1.5; (x - x0) / (x1 - x0) still goes from
// 0 at the picture's left edge to 1 at its right.
bool DestructibleSprite::frame(float& x0, float& y0, float& x1, float& y1) const {
    SpriteRenderer* sr = sprite();
    if (!sr || sr->spriteName().empty()) return false;
    const StampLayer::Picture* pic = StampLayer::picture(sr->spriteName());
    if (!pic) return false;
    float w = static_cast<float>(pic->image->width) / Sprite::kPixelsPerUnit;
    float h = static_cast<float>(pic->image->height) / Sprite::kPixelsPerUnit;
    x0 = -pic->pivot.x * w;
    x1 = x0 + w;
    y0 = -pic->pivot.y * h;
    y1 = y0 + h;
    // As DrawContext::sprite mirrors a flipped sprite about its pivot.
    if (sr->flipX) x0 = -x0, x1 = -x1;
    if (sr->flipY) y0 = -y0, y1 = -y1;
    return true;
}

// Makes the buffer on first use and follows later changes of sprite name. The size is fixed by the
// first call: a later change of scale or picture stretches the same pixels over the new frame.
bool DestructibleSprite::prepare() {
    SpriteRenderer* sr = sprite();
    if (!sr) return false;
    if (!pixels_.empty() && sr->spriteName() == spriteName_) return true;
    float x0, y0, x1, y1;
    if (!frame(x0, y0, x1, y1)) return false;
    if (!pixels_.empty()) {
        // A new picture (a wall that broke): the marks stay where they are and
        // are masked by the new picture when stamped again.
        spriteName_ = sr->spriteName();
        return true;
    }
    const Affine2 m = transform().world2D();
    // The placed size along each local axis, whatever the rotation.
    float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
    auto side = [&](float units) {
        // Rounds up, so 1.25 units at 50 pixels per unit give 63. The inner max keeps the upper
        // bound from falling below the lower one, which std::clamp does not allow.
        return std::clamp(static_cast<int>(std::ceil(units * pixelsPerUnit)), 1,
                          std::max(1, maxSide));
    };
    width_ = side(std::fabs(x1 - x0) * sx);
    height_ = side(std::fabs(y1 - y0) * sy);
    // A clear border of one pixel round the marks: samples that stray past the
    // edge of a tile read clear pixels, never beyond the texture.
    pixels_.assign(static_cast<size_t>(width_ + 2) * (height_ + 2) * 4, 0);
    // Rounds up, so the last column and row of tiles may be smaller than kTile.
    tilesX_ = (width_ + kTile - 1) / kTile;
    tilesY_ = (height_ + kTile - 1) / kTile;
    used_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
    spriteName_ = sr->spriteName();
    return true;
}

// Returns true only when some layer pixel was painted or erased. Position and size are in world
// units, the angle in degrees.
bool DestructibleSprite::stamp(const StampLayer::Stamp& s) {
    if (s.size.x <= 0 || s.size.y <= 0) return false;
    SpriteRenderer* sr = sprite();
    if (!sr || !sr->isActiveAndEnabled()) return false;
    const StampLayer::Picture* shape = StampLayer::picture(s.shape);
    if (!shape) return false;
    float x0, y0, x1, y1;
    if (!frame(x0, y0, x1, y1)) return false;
    // frame() succeeded only because it found this picture, so it is not tested for null again.
    const StampLayer::Picture* pic = StampLayer::picture(sr->spriteName());
    const Affine2 world = transform().world2D();
    Affine2 toLocal;
    if (!invert(world, toLocal)) return false;

    // The stamp's corners in the sprite's own units, then in layer pixels.
    Vec2 half{s.size.x * 0.5f, s.size.y * 0.5f};
    float fx = 1.f / (x1 - x0), fy = 1.f / (y1 - y0);
    float minU = 1e9f, maxU = -1e9f, minV = 1e9f, maxV = -1e9f;
    for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y},
                        Vec2{-half.x, half.y}}) {
        Vec2 local = toLocal.apply(s.position + rotate(corner, s.angle));
        // u and v are fractions of the picture, v counted down from the top although local y
        // points up.
        float u = (local.x - x0) * fx, v = (y1 - local.y) * fy;
        minU = std::min(minU, u), maxU = std::max(maxU, u);
        minV = std::min(minV, v), maxV = std::max(maxV, v);
    }
    // Rejects a miss before prepare(), so a stamp that passes beside the sprite allocates nothing.
    if (maxU <= 0 || minU >= 1 || maxV <= 0 || minV >= 1) return false;
    if (!prepare()) return false;
    // Rounds outward to take in partly covered pixels: with a width of 100, 0.255 to 0.301 becomes
    // columns 25 up to, but not including, 31.
    int px0 = std::clamp(static_cast<int>(std::floor(minU * width_)), 0, width_);
    int px1 = std::clamp(static_cast<int>(std::ceil(maxU * width_)), 0, width_);
    int py0 = std::clamp(static_cast<int>(std::floor(minV * height_)), 0, height_);
    int py1 = std::clamp(static_cast<int>(std::ceil(maxV * height_)), 0, height_);
    if (px0 >= px1 || py0 >= py1) return false;

    const Image& mask = *pic->image;
    const Image& shapeImg = *shape->image;
    // Turning by the negative angle takes a world offset back into the stamp's own axes. For an
    // angle of 90 and a width of 4, the point 1 above the centre gives su = 0.75.
    const float cosA = std::cos(-s.angle * kDegToRad), sinA = std::sin(-s.angle * kDegToRad);
    const float invW = 1.f / s.size.x, invH = 1.f / s.size.y;
    bool changed = false;
    for (int j = py0; j < py1; ++j) {
        float v = (static_cast<float>(j) + 0.5f) / static_cast<float>(height_);
        // The picture is read at its nearest pixel, which may be larger or smaller than a layer
        // pixel. The min guards against rounding up to the size itself.
        int my = std::min(static_cast<int>(v * static_cast<float>(mask.height)), mask.height - 1);
        for (int i = px0; i < px1; ++i) {
            float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(width_);
            int mx = std::min(static_cast<int>(u * static_cast<float>(mask.width)), mask.width - 1);
            float m = mask.pixel(mx, my)[3] / 255.f;
            // Clear parts of the picture take no marks, so holes in a sprite stay open.
            if (m <= 0) continue;
            Vec2 d = world.apply({x0 + u * (x1 - x0), y1 - v * (y1 - y0)}) - s.position;
            float su = (cosA * d.x - sinA * d.y) * invW + 0.5f;
            float sv = 0.5f - (sinA * d.x + cosA * d.y) * invH;
            // The loop covers the upright box round a turned stamp; this drops the corners outside
            // the stamp itself.
            if (su < 0 || su >= 1 || sv < 0 || sv >= 1) continue;
            Texel t = sample(shapeImg, su, sv);
            float a = t.a * s.color.a;
            if (a <= 0.002f) continue;
            // Both coordinates shift by one for the clear border. In a layer 10 wide, pixel (0, 0)
            // starts at byte (12 + 1) * 4 = 52.
            uint8_t* p = &pixels_[(static_cast<size_t>(j + 1) * (width_ + 2) + i + 1) * 4];
            float da = p[3] / 255.f;
            if (s.paint == StampLayer::Paint::Erase) {
                // Erasing thins the marks only, never the sprite under them. An alpha of 255
                // erased at 0.25 becomes 191; the colour bytes stay.
                p[3] = Color::toByte(da * (1 - a));
                changed = true;
                continue;
            }
            // Paints over the old mark in straight alpha. With a = 0.5 on da = 0.5, outA is 0.75,
            // so the new colour weighs two thirds and the old one a third.
            float outA = a + da * (1 - a);
            float k = outA > 0 ? 1.f / outA : 0;
            float r = (t.r * s.color.r * a + p[0] / 255.f * da * (1 - a)) * k;
            float g = (t.g * s.color.g * a + p[1] / 255.f * da * (1 - a)) * k;
            float b = (t.b * s.color.b * a + p[2] / 255.f * da * (1 - a)) * k;
            p[0] = Color::toByte(r);
            p[1] = Color::toByte(g);
            p[2] = Color::toByte(b);
            // Never more than the picture under it: marks end at its edge.
            p[3] = Color::toByte(std::min(outA, m));
            changed = true;
        }
    }
    if (!changed) return false;
    // The far edges are exclusive, hence the - 1; without it a rectangle ending on a tile border
    // would also mark the next tile. Tiles are never unmarked here, even when erased clear.
    for (int ty = py0 / kTile; ty <= (py1 - 1) / kTile; ++ty)
        for (int tx = px0 / kTile; tx <= (px1 - 1) / kTile; ++tx)
            used_[static_cast<size_t>(ty) * tilesX_ + tx] = 1;
    // An empty rectangle is replaced, not joined, since its zeros would stretch the union to the
    // top left corner.
    if (dirtyX1_ <= dirtyX0_ || dirtyY1_ <= dirtyY0_) {
        dirtyX0_ = px0, dirtyY0_ = py0, dirtyX1_ = px1, dirtyY1_ = py1;
    } else {
        dirtyX0_ = std::min(dirtyX0_, px0), dirtyY0_ = std::min(dirtyY0_, py0);
        dirtyX1_ = std::max(dirtyX1_, px1), dirtyY1_ = std::max(dirtyY1_, py1);
    }
    return true;
}

// Reads the buffer, so stamps not yet uploaded are included. The result is packed as red, green,
// blue, alpha from the high byte down; opaque red is 0xff0000ff.
uint32_t DestructibleSprite::pixelAt(int x, int y) const {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &pixels_[(static_cast<size_t>(y + 1) * (width_ + 2) + x + 1) * 4];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void DestructibleSprite::draw(DrawContext& ctx) {
    if (pixels_.empty()) return;
    SpriteRenderer* sr = sprite();
    // Leaving before the upload keeps the changed rectangle, which goes on growing until the
    // sprite is drawn again.
    if (!sr || !sr->isActiveAndEnabled() || sr->color.a <= 0) return;
    Renderer& r = ctx.renderer();
    const int stride = (width_ + 2) * 4;
    if (texture_ != Renderer::kNoTexture &&
        (renderer_ != &r || ctx.atlas().generation() != atlasGeneration_))
        texture_ = Renderer::kNoTexture;  // a new renderer: its textures are new too
    if (texture_ == Renderer::kNoTexture) {
        // Sends the whole buffer with its border, so nothing is left to update. If it fails, the
        // next draw tries again.
        texture_ = r.createTexture(width_ + 2, height_ + 2, pixels_.data(), stride);
        renderer_ = &r;
        atlasGeneration_ = ctx.atlas().generation();
        dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
        ++uploads_;
        if (texture_ == Renderer::kNoTexture) return;
    } else if (dirtyX1_ > dirtyX0_ && dirtyY1_ > dirtyY0_) {
        // Everything stamped since the last drawn frame, in one upload.
        const uint8_t* first =
            &pixels_[(static_cast<size_t>(dirtyY0_ + 1) * (width_ + 2) + dirtyX0_ + 1) * 4];
        // The rectangle counts from the first mark pixel, the texture from the border, hence + 1.
        // The stride is that of the full buffer, because the rows sent are parts of its rows.
        r.updateTexture(texture_, dirtyX0_ + 1, dirtyY0_ + 1, dirtyX1_ - dirtyX0_,
                        dirtyY1_ - dirtyY0_, first, stride);
        dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
        ++uploads_;
    }
    float x0, y0, x1, y1;
    if (!frame(x0, y0, x1, y1)) return;
    // Only the tiles that hold marks, each a quad of its own: a long sprite
    // (the ground line) draws a few small quads instead of one huge one.
    const Affine2 world = transform().world2D();
    const float tw = static_cast<float>(width_ + 2), th = static_cast<float>(height_ + 2);
    for (int ty = 0; ty < tilesY_; ++ty)
        for (int tx = 0; tx < tilesX_; ++tx) {
            if (!used_[static_cast<size_t>(ty) * tilesX_ + tx]) continue;
            int ax = tx * kTile, bx = std::min(width_, ax + kTile);
            int ay = ty * kTile, by = std::min(height_, ay + kTile);
            // Edges are worked out from pixel positions, so neighbouring tiles meet exactly and
            // the last one ends at x1.
            float lx0 = x0 + (x1 - x0) * static_cast<float>(ax) / static_cast<float>(width_);
            float lx1 = x0 + (x1 - x0) * static_cast<float>(bx) / static_cast<float>(width_);
            float ly1 = y1 - (y1 - y0) * static_cast<float>(ay) / static_cast<float>(height_);
            float ly0 = y1 - (y1 - y0) * static_cast<float>(by) / static_cast<float>(height_);
            // Texture coordinates include the border. A layer 62 wide has a texture 64 wide, and
            // its first tile starts at 1/64.
            RectF uv{(static_cast<float>(ax) + 1) / tw, (static_cast<float>(ay) + 1) / th,
                     static_cast<float>(bx - ax) / tw, static_cast<float>(by - ay) / th};
            // Uses the sprite's own colour and blend, so marks are tinted and fade with it.
            ctx.quad(texture_, world, lx0, ly0, lx1, ly1, uv, sr->color, sr->blend);
        }
}

// Walks root and everything below it with its own stack. Children are queued before the object is
// checked, so those under an object without a sprite or a matching name are still visited.
void DestructibleSprite::makeDestructibleUnder(SceneObject& root,
                                               std::initializer_list<std::string_view> prefixes) {
    std::vector<SceneObject*> todo{&root};
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        for (SceneObject* c : o->children())
            todo.push_back(c);
        if (!o->get<SpriteRenderer>()) continue;
        for (std::string_view p : prefixes)
            if (o->name.rfind(p, 0) == 0) {
                makeDestructible(*o);
                break;
            }
    }
}

}  // namespace pb
