#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace pb {

// A UTF-8 text (Latin and Cyrillic alike) in the element's rectangle: font
// size in canvas units, colour, alignment, wrapping, and an outline or a drop
// shadow. Glyphs are drawn at the screen's real pixel size, so text is sharp
// on every screen. Texts take no touches unless raycastTarget is set.
class Text : public Graphic {
  public:
    using HAlign = TextLayout::HAlign;
    using VAlign = TextLayout::VAlign;
    using Face = FontLibrary::Face;
    enum class Effect { None, Outline, Shadow };

    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36;
    Face face = Face::Regular;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    Effect effect = Effect::None;
    Color effectColor{0, 0, 0, 0.5f};
    // The shadow's offset (x right, y up), or the outline's width in x; canvas units.
    Vec2 effectDistance{2, -2};

    void setText(std::string t) { text = std::move(t); }

    void draw(UiPainter& painter) override;

  private:
    struct Cache {
        std::string text;
        std::u32string codepoints;
        FontLibrary::Key key;
        TextLayout::Options options;
        TextLayout::Result result;
        bool valid = false;
    };
    const TextLayout::Result& laidOut(FontLibrary& fonts, const FontLibrary::Key& key,
                                      const TextLayout::Options& options);

    Cache cache_;
};

}  // namespace pb
