#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"

namespace pb {

struct Image;

// Stamping shapes into the destructible sprites of the world (blood on the
// road and the school walls): every DestructibleSprite whose object's layer is
// in the mask and whose picture the stamp covers gets the shape painted into
// its own pixels, where the picture itself is drawn. The marks stay for as long
// as the sprite does.
class StampLayer {
  public:
    enum class Paint : uint8_t {
        Paint,  // the shape, tinted by the colour, laid over the picture
        Erase,  // wipes earlier marks under the shape
    };
    struct Stamp {
        Paint paint = Paint::Paint;
        Vec2 position;      // the shape's centre, world units
        Vec2 size{1, 1};    // world units
        float angle = 0;    // degrees, counter-clockwise
        std::string shape;  // an art sprite ("effects/blood-splat")
        Color color = Color::white();
    };

    // Stamps every destructible sprite in `layerMask` (bit n: physics layer n of
    // the sprite's object). Returns how many sprites were touched.
    static int stamp(const Stamp& stamp, uint32_t layerMask = 0xFFFFFFFFu);

    // The baked picture of an art sprite and its pivot, read once and kept;
    // nullptr when it cannot be read.
    struct Picture {
        std::shared_ptr<const Image> image;
        Vec2 pivot{0.5f, 0.5f};
    };
    static const Picture* picture(std::string_view sprite);
    // Forgets the pictures read (tests that change the art folder).
    static void forgetPictures();
};

}  // namespace pb
