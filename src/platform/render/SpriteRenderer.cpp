/*
 * Turns a sprite name into an atlas entry, remembers it, and draws it over the whole output or
 * through the object's world transform.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/engine/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderSystem.h"

namespace pb {

SpriteRenderer::SpriteRenderer(std::string_view sprite, Color c) : color(c), spriteName_(sprite) {}

void SpriteRenderer::setSprite(std::string_view name) {
    if (name == spriteName_) return;
    spriteName_ = std::string(name);
    cachedAtlas_ = 0;
}

const Sprite* SpriteRenderer::resolve(const Atlas& atlas) const {
    // The cached pointer leads into the atlas, so it counts only for the generation it was taken
    // from. setSprite() resets that number to force a new lookup. An empty name is cached as null.
    if (cachedAtlas_ != atlas.generation()) {
        cached_ = spriteName_.empty() ? nullptr : &atlas.get(spriteName_);
        cachedAtlas_ = atlas.generation();
    }
    return cached_;
}

const Sprite* SpriteRenderer::sprite() const {
    const Atlas* atlas = RenderSystem::activeAtlas();
    return atlas ? resolve(*atlas) : nullptr;
}

void SpriteRenderer::draw(DrawContext& ctx) {
    const Sprite* s = resolve(ctx.atlas());
    if (!s || color.a <= 0) return;
    // Goes straight to the renderer in output pixels, so transform, flips and draw mode have no
    // effect here.
    if (fillScreen) {
        Renderer& r = ctx.renderer();
        r.drawImage(s->texture, r.bounds(), s->uv, color, blend);
        return;
    }
    const Affine2 world = transform().world2D();
    if (drawMode == DrawMode::Sliced)
        ctx.slicedSprite(*s, world, size, color, flipX, flipY, blend);
    else
        ctx.sprite(*s, world, color, flipX, flipY, blend);
}

}  // namespace pb
