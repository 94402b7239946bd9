#pragma once

#include <initializer_list>
#include <string_view>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Drawable.h"
#include "platform/render/RectF.h"
#include "platform/render/Renderer.h"
#include "platform/render/StampLayer.h"

namespace pb {

class SpriteRenderer;

// Makes the sprite on its object destructible: marks stamped into it (through
// StampLayer) are kept in a layer of its own pixels, drawn right over the
// sprite and only where the sprite's picture is. The layer is made at the
// first stamp; a stamp changes only the pixels it covers, and the changes of a
// frame reach the texture in one upload when the frame is drawn.
//
//   DestructibleSprite::makeDestructible(road);   // road has a SpriteRenderer
class DestructibleSprite : public Drawable {
  public:
    // Adds one to the object (it must carry a SpriteRenderer), drawing at the
    // sprite's layer and order. Returns the existing one if there is one.
    static DestructibleSprite& makeDestructible(SceneObject& object);
    // Every sprite under `root` (itself included) whose object name starts with
    // one of the prefixes keeps the marks stamped on it.
    static void makeDestructibleUnder(SceneObject& root,
                                      std::initializer_list<std::string_view> prefixes);

    // Resolution of the marks, in pixels per world unit of the sprite as it is
    // placed; no side of the layer exceeds maxSide (long, stretched sprites
    // get coarser marks).
    float pixelsPerUnit = 64;
    int maxSide = 2048;

    ~DestructibleSprite() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Stamps this sprite alone; false when the stamp misses it.
    bool stamp(const StampLayer::Stamp& stamp);
    void draw(DrawContext& ctx) override;

    // For tests and benchmarks.
    bool marked() const { return !pixels_.empty(); }
    int layerWidth() const { return width_; }
    int layerHeight() const { return height_; }
    // The mark layer's pixel at (x, y) (rows from the top), RGBA.
    uint32_t pixelAt(int x, int y) const;
    int uploads() const { return uploads_; }
    // Every live one (enabled, on an active object).
    static const std::vector<DestructibleSprite*>& all();

  private:
    SpriteRenderer* sprite() const;
    // The sprite's rectangle in its object's units, flipped as it is drawn.
    bool frame(float& x0, float& y0, float& x1, float& y1) const;
    bool prepare();
    void releaseTexture();

    // The marks are drawn in tiles of this many pixels, only where there are any.
    static constexpr int kTile = 128;

    std::vector<uint8_t> pixels_;  // RGBA rows from the top, straight alpha, clear border
    int width_ = 0, height_ = 0;   // without the border
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<uint8_t> used_;  // tiles holding marks
    std::string spriteName_;     // what the mask was read from
    // The pixels changed since the last upload: [x0, x1) x [y0, y1).
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
    TextureId texture_ = Renderer::kNoTexture;
    Renderer* renderer_ = nullptr;
    uint32_t atlasGeneration_ = 0;
    int uploads_ = 0;
};

}  // namespace pb
