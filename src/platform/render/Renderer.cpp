/*
 * Collects triangles in one shared vertex and index buffer and hands them to SDL in as few calls
 * as it can. Quads, images, nine-slices, lines and fills end in drawQuad(), which like
 * drawTriangles() calls setBatch() first, so a change of texture or blend mode sends what is
 * waiting. Whatever alters how waiting draws would look, such as a new clip or new texture pixels,
 * has to call flush() beforehand. A frame runs from beginFrame(), which resets the batch, the
 * clips and the counts, to present(), and readPixels() belongs between the two.
 */
#include "platform/render/Renderer.h"

#include <cmath>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Image.h"

namespace pb {

// flush() passes the vertex array to SDL through a reinterpret_cast, so size and field offsets
// have to agree; a change to Vertex that breaks this stops the build here instead of garbling the
// drawing.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

SDL_BlendMode sdlBlend(Renderer::Blend b) {
    switch (b) {
        case Renderer::Blend::Alpha:
            return SDL_BLENDMODE_BLEND;
        case Renderer::Blend::Additive:
            return SDL_BLENDMODE_ADD;
        case Renderer::Blend::Multiply:
            return SDL_BLENDMODE_MOD;
        case Renderer::Blend::None:
            return SDL_BLENDMODE_NONE;
    }
    // Reached only by a value outside the enum, which then blends like Alpha.
    return SDL_BLENDMODE_BLEND;
}

// Batches are cut at this size so that one huge frame does not grow the
// buffers without bound; SDL takes int counts.
constexpr size_t kMaxBatchVertices = 1 << 16;

}  // namespace

// The second attempt drops the accelerated flag, so SDL may pick any driver, but still asks for
// vsync if wanted. surface_ stays null here, which is what tells readOutputSize() to ask SDL for
// the size.
std::unique_ptr<Renderer> Renderer::forWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        Log::info(std::string("No GPU renderer (") + SDL_GetError() + "); drawing in software");
        r = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    }
    if (!r) {
        Log::error(std::string("Could not create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = r;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        out->software_ = info.flags & SDL_RENDERER_SOFTWARE;
        // The smaller of the two limits, so that a square texture of this side fits both ways.
        out->maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
    }
    out->readOutputSize();
    return out;
}

// The size is fixed for the renderer's whole life, and maxTextureSize_ keeps its 0, meaning no
// limit. Until the Renderer object exists nothing else owns the surface, so a failure after its
// creation has to free it here.
std::unique_ptr<Renderer> Renderer::software(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::error(std::string("Could not create a drawing surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::error(std::string("Could not create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = r;
    out->surface_ = s;
    out->software_ = true;
    out->width_ = width;
    out->height_ = height;
    return out;
}

// The order matters: SDL_DestroyRenderer also frees the textures that belong to it, so they must
// go first, and the surface goes last because the software renderer draws into it. The window is
// not destroyed here.
Renderer::~Renderer() {
    for (auto& t : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// A surface never changes size, so only window renderers ask. If the query fails, the last known
// size stays in use.
void Renderer::readOutputSize() {
    if (surface_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        width_ = w;
        height_ = h;
    }
}

// Draws still waiting from before are dropped, not sent, and clips that were never popped are
// forgotten here and in SDL alike. The output size is read now, so a window resize takes effect
// from this frame on.
void Renderer::beginFrame(Color c) {
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    stats_ = {};
    readOutputSize();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b),
                           Color::toByte(c.a));
    SDL_RenderClear(renderer_);
}

void Renderer::flush() {
    if (indices_.empty()) return;
    SDL_Texture* tex = sdlTexture(batchTexture_);
    SDL_BlendMode mode = sdlBlend(batchBlend_);
    // SDL keeps a blend mode per texture, and the slot remembers the last one set, so the call is
    // made only on a change. A non-null texture also proves that the id is a valid index plus one.
    if (tex) {
        TextureSlot& slot = textures_[batchTexture_ - 1];
        if (slot.blend != batchBlend_) {
            SDL_SetTextureBlendMode(tex, mode);
            slot.blend = batchBlend_;
        }
    } else {
        // Geometry without a texture takes the renderer's own draw blend mode. It is set each time
        // because beginFrame() changes it as well.
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.drawCalls;
    stats_.vertices += static_cast<int>(vertices_.size());
    stats_.indices += static_cast<int>(indices_.size());
    vertices_.clear();
    indices_.clear();
}

// Without the flush, the last batch of the frame would be missing from the screen.
void Renderer::present() {
    flush();
    SDL_RenderPresent(renderer_);
}

// ---- textures ---------------------------------------------------------------

TextureId Renderer::createTexture(int width, int height, const void* rgba, int pitch, Filter filter,
                                  bool clear) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       width, height);
    if (!t) {
        Log::error("Could not create a " + std::to_string(width) + "x" + std::to_string(height) +
                   " texture: " + SDL_GetError());
        return kNoTexture;
    }
    // Has to match the Blend::Alpha stored in the new slot below, because flush() skips the SDL
    // call when the slot already holds the wanted mode.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t,
                            filter == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (pitch == 0) pitch = width * 4;
    if (rgba) {
        SDL_UpdateTexture(t, nullptr, rgba, pitch);
    } else if (clear) {
        // SDL leaves the pixels of a new texture undefined, so transparent ones are uploaded
        // explicitly.
        std::vector<uint8_t> zero(static_cast<size_t>(width) * height * 4, 0);
        SDL_UpdateTexture(t, nullptr, zero.data(), width * 4);
    }
    TextureId id;
    // Ids given back by destroyTexture() are used again, latest first. Otherwise the slot is added
    // before the size is read, so the first texture gets id 1 and 0 stays free for kNoTexture.
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        textures_.push_back({});
        id = static_cast<TextureId>(textures_.size());
    }
    textures_[id - 1] = {t, width, height, Blend::Alpha};
    return id;
}

bool Renderer::updateTexture(TextureId id, int x, int y, int width, int height, const void* rgba,
                             int pitch) {
    SDL_Texture* t = sdlTexture(id);
    if (!t || !rgba) return false;
    // Draws already batched with the old pixels must go out first.
    if (id == batchTexture_) flush();
    SDL_Rect r{x, y, width, height};
    return SDL_UpdateTexture(t, &r, rgba, pitch ? pitch : width * 4) == 0;
}

// Waiting draws still refer to the texture and are sent before it goes. The early return for an
// empty slot also keeps an id from entering freeIds_ twice. Drop the id after this call, since a
// later createTexture() may give it to another texture.
void Renderer::destroyTexture(TextureId id) {
    SDL_Texture* t = sdlTexture(id);
    if (!t) return;
    if (id == batchTexture_) flush();
    SDL_DestroyTexture(t);
    textures_[id - 1] = {};
    freeIds_.push_back(id);
}

// An unknown or destroyed id gives a zero size, which drawNineSlice() checks before dividing.
Vec2 Renderer::textureSize(TextureId id) const {
    if (!sdlTexture(id)) return {};
    const TextureSlot& s = textures_[id - 1];
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// Null for kNoTexture, for ids never given out and for destroyed textures; flush() draws a batch
// with such an id in its vertex colours alone.
SDL_Texture* Renderer::sdlTexture(TextureId id) const {
    if (id == kNoTexture || id > textures_.size()) return nullptr;
    return textures_[id - 1].texture;
}

// ---- drawing ----------------------------------------------------------------

void Renderer::setBatch(TextureId texture, Blend blend) {
    // Call this before taking the base index from vertices_.size(), because a flush sets that size
    // back to 0. The limit is tested before the new vertices are added: 16384 quads fill a batch
    // with 65536 vertices, and the next quad starts a new one.
    if (texture != batchTexture_ || blend != batchBlend_ || vertices_.size() >= kMaxBatchVertices) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
}

void Renderer::drawTriangles(TextureId texture, std::span<const Vertex> vertices,
                             std::span<const int> indices, Blend blend) {
    if (vertices.empty()) return;
    setBatch(texture, blend);
    // The caller's indices count from its own first vertex, so they are shifted past what the
    // batch already holds: with 8 vertices waiting, index 2 becomes 10.
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    if (indices.empty()) {
        // One or two vertices left at the end make no triangle: 7 vertices give two triangles.
        for (int i = 0; i + 2 < static_cast<int>(vertices.size()); i += 3) {
            indices_.push_back(base + i);
            indices_.push_back(base + i + 1);
            indices_.push_back(base + i + 2);
        }
    } else {
        for (int i : indices)
            indices_.push_back(base + i);
    }
}

void Renderer::drawQuad(TextureId texture, const Vertex (&c)[4], Blend blend) {
    setBatch(texture, blend);
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), c, c + 4);
    // Two triangles that share the diagonal from the first corner to the third; with base 4 the
    // indices are 4, 5, 6 and 4, 6, 7.
    const int q[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), q, q + 6);
}

void Renderer::drawImage(TextureId texture, RectF d, RectF uv, Color color, Blend blend) {
    const Vertex q[4] = {
        {{d.x, d.y}, color, {uv.x, uv.y}},
        {{d.right(), d.y}, color, {uv.right(), uv.y}},
        {{d.right(), d.bottom()}, color, {uv.right(), uv.bottom()}},
        {{d.x, d.bottom()}, color, {uv.x, uv.bottom()}},
    };
    drawQuad(texture, q, blend);
}

void Renderer::drawSprite(const Sprite& sprite, RectF dst, Color color, Blend blend) {
    drawImage(sprite.texture, dst, sprite.uv, color, blend);
}

void Renderer::drawNineSlice(TextureId texture, RectF d, RectF uv, Insets border, Insets db,
                             Color color, Blend blend) {
    Vec2 ts = textureSize(texture);
    float du = ts.x > 0 ? 1.f / ts.x : 0, dv = ts.y > 0 ? 1.f / ts.y : 0;
    // A rectangle too small for its borders shrinks them in proportion.
    float sx = db.left + db.right > d.w && db.left + db.right > 0 ? d.w / (db.left + db.right) : 1;
    // For example, borders of 30 and 10 in a height of 20 give a factor of 0.5: they become 15 and
    // 5, meet at 15 and leave the middle row no height.
    float sy = db.top + db.bottom > d.h && db.top + db.bottom > 0 ? d.h / (db.top + db.bottom) : 1;
    // Every edge sits on a whole pixel: SDL's software renderer draws a quad
    // that is an upright rectangle as a copy of whole pixels, and fractional
    // edges would leave a one-pixel seam between neighbouring patches.
    const float xs[4] = {std::round(d.x), std::round(d.x + db.left * sx),
                         std::round(d.right() - db.right * sx), std::round(d.right())};
    const float ys[4] = {std::round(d.y), std::round(d.y + db.top * sy),
                         std::round(d.bottom() - db.bottom * sy), std::round(d.bottom())};
    // The texture side uses the full borders even when the screen borders were shrunk, so a small
    // panel shows its corners scaled down, not cropped. A 16 pixel border in a 256 pixel texture
    // spans 0.0625.
    const float us[4] = {uv.x, uv.x + border.left * du, uv.right() - border.right * du, uv.right()};
    const float vs[4] = {uv.y, uv.y + border.top * dv, uv.bottom() - border.bottom * dv,
                         uv.bottom()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Skips patches with no area, from a zero border or a middle that was squeezed away.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            const Vertex q[4] = {
                {{xs[col], ys[row]}, color, {us[col], vs[row]}},
                {{xs[col + 1], ys[row]}, color, {us[col + 1], vs[row]}},
                {{xs[col + 1], ys[row + 1]}, color, {us[col + 1], vs[row + 1]}},
                {{xs[col], ys[row + 1]}, color, {us[col], vs[row + 1]}},
            };
            drawQuad(texture, q, blend);
        }
}

void Renderer::drawNineSlice(const Sprite& sprite, RectF dst, Color color, float borderScale,
                             Blend blend) {
    if (sprite.slice.empty()) {
        drawSprite(sprite, dst, color, blend);
        return;
    }
    // The scale applies to the screen side only: a border of 12 at scale 2 still samples 12
    // texture pixels but covers 24 on the screen.
    drawNineSlice(sprite.texture, dst, sprite.uv, sprite.slice, sprite.slice * borderScale, color,
                  blend);
}

void Renderer::fillRect(RectF rect, Color color, Blend blend) {
    drawImage(kNoTexture, rect, {0, 0, 1, 1}, color, blend);
}

void Renderer::drawLine(Vec2 a, Vec2 b, float width, Color color) {
    Vec2 d = (b - a).normalized();
    // The line's perpendicular, half the width long, so the quad lies evenly on both sides: a
    // horizontal line of width 4 reaches 2 pixels above and 2 below. The ends are cut flat at a
    // and b.
    Vec2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
    const Vertex q[4] = {
        {a + n, color, {0, 0}},
        {b + n, color, {1, 0}},
        {b - n, color, {1, 1}},
        {a - n, color, {0, 1}},
    };
    drawQuad(kNoTexture, q, Blend::Alpha);
}

// ---- clipping ---------------------------------------------------------------

void Renderer::pushClip(RectF rect) {
    // SDL applies the clip that is set at the time of the draw call, so waiting draws must go out
    // under the old one. Each entry is stored already intersected with its parent, which makes the
    // top of the stack the whole effective clip.
    flush();
    clips_.push_back(clips_.empty() ? rect : clips_.back().intersect(rect));
    applyClip();
}

void Renderer::popClip() {
    // A pop without a matching push is ignored.
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

std::optional<RectF> Renderer::clip() const {
    if (clips_.empty()) return std::nullopt;
    return clips_.back();
}

void Renderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const RectF& c = clips_.back();
    // Adding a half and truncating rounds positive edges to the nearest pixel: 10.4 becomes 10 and
    // 10.6 becomes 11. Edges are rounded instead of the width, so two clips that share an edge
    // meet without a gap or an overlap.
    int x0 = static_cast<int>(c.x + 0.5f), y0 = static_cast<int>(c.y + 0.5f);
    int x1 = static_cast<int>(c.right() + 0.5f), y1 = static_cast<int>(c.bottom() + 0.5f);
    // SDL treats an empty clip rectangle as "no clip", so an empty clip keeps
    // one pixel outside the output instead.
    SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

// ---- reading back -----------------------------------------------------------

bool Renderer::readPixels(Image& out) {
    // Sends waiting draws first so that they appear in the picture. Call it before present(),
    // after which SDL no longer guarantees the contents of the back buffer. On failure the image
    // is left empty.
    flush();
    out.width = width_;
    out.height = height_;
    out.rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             width_ * 4) != 0) {
        Log::error(std::string("Could not read the drawn frame: ") + SDL_GetError());
        out = {};
        return false;
    }
    // The frame is a picture of an opaque screen.
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return true;
}

}  // namespace pb
