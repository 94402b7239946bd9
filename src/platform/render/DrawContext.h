#pragma once

#include "platform/engine/Math.h"
#include "platform/render/CameraView.h"
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace pb {

class Atlas;

// What a Drawable draws with during one frame: the renderer, the atlas and the
// camera's view, plus helpers that take world-space shapes to screen quads.
// Local rectangles are in world units with y up, relative to the object.
class DrawContext {
  public:
    DrawContext(Renderer& renderer, const Atlas& atlas, const CameraView& view);

    Renderer& renderer() const { return renderer_; }
    const Atlas& atlas() const { return atlas_; }
    const CameraView& view() const { return view_; }
    const Affine2& screenFromWorld() const { return screenFromWorld_; }

    // The texture region `uv` (y down) over the local rectangle x0..x1,
    // y0..y1 of an object placed by `world`. Quads wholly off screen are
    // skipped.
    void quad(TextureId texture, const Affine2& world, float x0, float y0, float x1, float y1,
              RectF uv, Color color, Renderer::Blend blend = Renderer::Blend::Alpha);
    // The whole sprite with its pivot at the object's origin, flipped about
    // the pivot when asked.
    void sprite(const Sprite& sprite, const Affine2& world, Color color, bool flipX = false,
                bool flipY = false, Renderer::Blend blend = Renderer::Blend::Alpha);
    // A nine-slice stretched to `size` world units; the borders keep their
    // size in world units (128 art pixels to the unit).
    void slicedSprite(const Sprite& sprite, const Affine2& world, Vec2 size, Color color,
                      bool flipX = false, bool flipY = false,
                      Renderer::Blend blend = Renderer::Blend::Alpha);
    // A line between world points, `width` screen pixels wide.
    void line(Vec2 a, Vec2 b, float width, Color color);

    int quadsDrawn() const { return drawn_; }
    int quadsCulled() const { return culled_; }

  private:
    Renderer& renderer_;
    const Atlas& atlas_;
    CameraView view_;
    Affine2 screenFromWorld_;
    float screenW_, screenH_;
    int drawn_ = 0;
    int culled_ = 0;
};

}  // namespace pb
