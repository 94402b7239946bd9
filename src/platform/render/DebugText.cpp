/*
 * Draws a text label as one quad per visible character, laid out in the object's local space and
 * placed by its world transform.
 */
#include "platform/render/DebugText.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/DebugFont.h"
#include "platform/render/DrawContext.h"

namespace pb {

void DebugText::draw(DrawContext& ctx) {
    if (text.empty() || color.a <= 0) return;
    const Sprite& font = ctx.atlas().font();
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    float w = DebugFont::measure(text, height), h = lines * height;
    float adv = DebugFont::advance(height);
    // Local y points up, so top is the upper edge. With two lines of 0.2, anchor.y 1 gives top 0
    // and anchor.y 0 gives top 0.4.
    float left = -anchor.x * w, top = (1 - anchor.y) * h;
    const Affine2 world = transform().world2D();
    float x = left, y = top;
    for (char c : text) {
        if (c == '\n') {
            x = left;
            y -= height;
            continue;
        }
        if (c != ' ')
            ctx.quad(font.texture, world, x, y - height, x + adv, y, DebugFont::glyphUv(font, c),
                     color);
        x += adv;
    }
}

}  // namespace pb
