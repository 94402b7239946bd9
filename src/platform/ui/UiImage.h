#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace pb {

// A sprite (or a plain colour without one) stretched over the element's
// rectangle, tinted by the colour. Sliced draws a nine-slice with the
// sprite's borders; filled draws only a fraction of it, growing from one side
// (horizontal, vertical) or sweeping round the centre (radial), for health
// bars and cooldowns.
class UiImage : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial };
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the
    // bottom, 1 from the top. Radial: starting at 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool clockwise = true;
    bool preserveAspect = false;
    // Canvas units per sprite pixel for the borders of a sliced image.
    float sliceScale = 1;

    // By atlas name ("ui/button-fire"); empty draws the colour alone.
    void setSprite(std::string name);
    // A sprite that is not in the atlas (a texture of one's own).
    void setSprite(const Sprite& sprite);
    const std::string& spriteName() const { return spriteName_; }
    // Sizes the element to the sprite's pixels, one canvas unit each.
    void setNativeSize(const Sprite& sprite);

    void draw(UiPainter& painter) override;

    // The filled part of the unit square (x right, y up), as a convex fan
    // around its first point or, for horizontal and vertical fills, a
    // rectangle; empty when nothing is filled.
    std::vector<Vec2> fillShape() const;

  private:
    std::string spriteName_;
    std::optional<Sprite> own_;
};

}  // namespace pb
