#pragma once

#include <string>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"

namespace pb {

struct Sprite;

// Draws one sprite of the atlas at its object, pivot on the object's origin,
// one world unit per 128 art pixels, turned, scaled and mirrored with the
// object. The sprite is named ("characters/standart-head") and looked up in
// the atlas when drawn.
class SpriteRenderer : public Drawable {
  public:
    enum class DrawMode { Simple, Sliced };

    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string_view sprite, Color color = Color::white());

    void setSprite(std::string_view name);
    const std::string& spriteName() const { return spriteName_; }
    // The atlas entry (the stand-in for an unknown name); nullptr with no name
    // or before the atlas exists.
    const Sprite* sprite() const;

    Color color = Color::white();  // multiplies the picture; alpha fades it
    bool flipX = false;            // mirrored about the pivot
    bool flipY = false;
    Renderer::Blend blend = Renderer::Blend::Alpha;
    // Sliced: the picture's nine-slice borders keep their size and the middle
    // stretches to `size` (world units).
    DrawMode drawMode = DrawMode::Simple;
    Vec2 size{1, 1};
    // Covers the whole screen whatever the camera (screen fades).
    bool fillScreen = false;

    void draw(DrawContext& ctx) override;

  private:
    const Sprite* resolve(const class Atlas& atlas) const;
    std::string spriteName_;
    mutable const Sprite* cached_ = nullptr;
    mutable uint32_t cachedAtlas_ = 0;
};

}  // namespace pb
