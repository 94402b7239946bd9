#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

using namespace pb;
using HA = TextLayout::HAlign;
using VA = TextLayout::VAlign;

namespace {

// Every glyph 10 wide, lines 20 high with the baseline 15 down.
struct Mono : TextLayout::Metrics {
    float advance(char32_t) const override { return 10; }
    float lineHeight() const override { return 20; }
    float ascent() const override { return 15; }
};

std::vector<std::u32string> lines(const TextLayout::Result& r, const std::u32string& text) {
    (void)text;
    std::vector<std::u32string> out;
    for (const auto& g : r.glyphs) {
        // Grows to the glyph's line number, so a line without glyphs between two others stays as
        // an empty string.
        if (g.line >= static_cast<int>(out.size())) out.resize(g.line + 1);
        out[g.line].push_back(g.c);
    }
    return out;
}

TEST(TextLayout, WrapsBetweenWordsAndBreaksWordsTooLongForALine) {
    struct Case {
        const char32_t* text;
        float width;
        bool wrap;
        std::vector<std::u32string> expect;
    };
    // "one two" is 7 glyphs, 70 wide: it breaks at 65 and holds at 70.
    const Case cases[] = {
        {U"one two three", 65, true, {U"one", U"two", U"three"}},
        {U"one two three", 70, true, {U"one two", U"three"}},  // the blank between fits exactly
        {U"one two three", 130, true, {U"one two three"}},
        {U"one two three", 100, true, {U"one two", U"three"}},
        {U"abcdefghijkl", 50, true, {U"abcde", U"fghij", U"kl"}},
        {U"one\ntwo three", 500, true, {U"one", U"two three"}},
        {U"one two three", 30, false, {U"one two three"}},
        {U"Привет, мир", 70, true, {U"Привет,", U"мир"}},
    };
    Mono m;
    for (const Case& c : cases) {
        TextLayout::Options o;
        o.width = c.width;
        o.wrap = c.wrap;
        std::u32string text = c.text;
        auto r = TextLayout::layout(text, m, o);
        auto got = lines(r, text);
        // Blanks are dropped from both sides, so this pins only which letters share a line, not
        // whether a blank gets a glyph.
        for (auto& l : got)
            std::erase(l, U' ');
        std::vector<std::u32string> want = c.expect;
        for (auto& l : want)
            std::erase(l, U' ');
        EXPECT_EQ(got, want) << c.width;
    }
}

TEST(TextLayout, AlignsEachLineAndTheBlock) {
    Mono m;
    TextLayout::Options o;
    o.width = 100;
    o.height = 100;
    struct Case {
        HA h;
        VA v;
        float firstX, secondX, firstBaseline;
    };
    // "ab cdef" at width 50 makes "ab" (20 wide) over "cdef" (40 wide); the
    // block is two lines of 20.
    const Case cases[] = {
        {HA::Left, VA::Top, 0, 0, 15},
        {HA::Center, VA::Middle, 15, 5, 30 + 15},
        {HA::Right, VA::Bottom, 30, 10, 60 + 15},
    };
    o.width = 50;
    for (const Case& c : cases) {
        o.hAlign = c.h;
        o.vAlign = c.v;
        auto r = TextLayout::layout(U"ab cdef", m, o);
        // Six glyphs, not seven: the blank at the break gets none, which makes glyph 2 the "c"
        // that starts the second line. Centred, that line starts at (50 - 40) / 2 = 5.
        ASSERT_EQ(r.glyphs.size(), 6u);
        EXPECT_FLOAT_EQ(r.glyphs[0].x, c.firstX);
        EXPECT_FLOAT_EQ(r.glyphs[2].x, c.secondX);
        EXPECT_FLOAT_EQ(r.glyphs[0].baseline, c.firstBaseline);
        EXPECT_FLOAT_EQ(r.glyphs[2].baseline, c.firstBaseline + 20);
        EXPECT_FLOAT_EQ(r.height, 40);
        // The widest line, not the 50 allowed.
        EXPECT_FLOAT_EQ(r.width, 40);
    }
}

TEST(Utf8, DecodesCyrillicAndMarksBrokenBytes) {
    EXPECT_EQ(Utf8::decode("Жук"), U"Жук");
    EXPECT_EQ(Utf8::decode("a\xE2\x82\xAC"), U"a€");
    EXPECT_EQ(Utf8::decode("\xF0\x9F\x98\x80"), U"\U0001F600");
    // 0xD0 opens a two-byte sequence, but "y" cannot continue it, so "y" must survive as its own
    // character.
    std::u32string bad = Utf8::decode("x\xD0y\xC0\xAFz\xED\xA0\x80");
    EXPECT_EQ(bad[0], U'x');
    EXPECT_EQ(bad[1], Utf8::kReplacement);  // cut short
    EXPECT_EQ(bad[2], U'y');
    EXPECT_EQ(bad[3], Utf8::kReplacement);      // an overlong '/'
    // Looked up from the end, so the number of marks per broken sequence is left open.
    EXPECT_EQ(bad.back(), Utf8::kReplacement);  // a surrogate
}

}  // namespace
