#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Drawable.h"

namespace pb {

// A world-space label in the debug font (sprite names in the gallery, debug
// markers). Not for game text, which the UI draws in its own fonts.
class DebugText : public Drawable {
  public:
    DebugText() = default;
    explicit DebugText(std::string t, float lineHeight = 0.2f, Color c = Color::white())
        : text(std::move(t)), height(lineHeight), color(c) {}

    std::string text;
    float height = 0.2f;  // world units per line
    Color color = Color::white();
    Vec2 anchor{0.5f, 1.f};  // the point of the text box at the object: centre of the top edge

    void draw(DrawContext& ctx) override;
};

}  // namespace pb
