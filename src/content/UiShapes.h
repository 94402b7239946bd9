#pragma once

#include <memory>
#include <string>

#include "platform/engine/Scene.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"

// Small shorthands shared by the builders of the game's panels: bold outlined
// labels, pictures that keep their shape, and the looping and one-shot
// movements the panels use.
namespace pb::uishapes {

inline Color ink() {
    return Color::hex("#1f2a44ff");
}
inline Color accent() {
    return Color::hex("#ffb703ff");
}

inline Text& label(Scene& s, SceneObject& parent, const char* name, const std::string& text,
                   float size, Vec2 anchor, Vec2 position, Vec2 box,
                   Text::HAlign align = Text::HAlign::Center) {
    Text& t = UiBuilder::text(s, parent, name, text, size, anchor, position, box);
    t.face = Text::Face::Bold;
    t.effect = Text::Effect::Outline;
    t.effectColor = ink();
    t.effectDistance = {3, -3};
    t.hAlign = align;
    t.vAlign = Text::VAlign::Middle;
    t.wrap = false;
    return t;
}

inline UiImage& picture(Scene& s, SceneObject& parent, const char* name, const char* sprite,
                        Vec2 anchor, Vec2 position, Vec2 size) {
    UiImage& i = UiBuilder::image(s, parent, name, sprite, anchor, position, size);
    i.preserveAspect = true;
    i.raycastTarget = false;
    return i;
}

// A gentle loop up and down (or along x), in canvas units.
inline void bob(SceneObject& o, AnimationClip::Property along, float amplitude, float period,
                bool unscaled) {
    float base = along == AnimationClip::Property::PositionX ? o.transform().localPosition().x
                                                             : o.transform().localPosition().y;
    auto clip = std::make_shared<AnimationClip>("Bob", period, true);
    clip->curve("", along, {{0, base}, {period / 2, base + amplitude}, {period, base}},
                AnimationClip::Interpolation::Smooth);
    auto& player = o.add<ClipPlayer>();
    player.addClip(clip);
    player.useUnscaledTime = unscaled;
    player.playAutomatically = true;
}

// A one-shot pop from nothing to a little over full size and back to it.
inline void popIn(SceneObject& o, float length, bool playAtOnce, bool unscaled = false) {
    auto clip = std::make_shared<AnimationClip>("Pop", length, false);
    for (auto axis : {AnimationClip::Property::ScaleX, AnimationClip::Property::ScaleY})
        clip->curve("", axis, {{0, 0}, {length * 0.7f, 1.15f}, {length, 1}},
                    AnimationClip::Interpolation::Smooth);
    auto& player = o.add<ClipPlayer>();
    player.addClip(clip);
    player.playAutomatically = playAtOnce;
    player.useUnscaledTime = unscaled;
}

// A star landing: thrown in large and turning, it settles at full size.
inline void landing(SceneObject& o, float length) {
    auto clip = std::make_shared<AnimationClip>("Land", length, false);
    for (auto axis : {AnimationClip::Property::ScaleX, AnimationClip::Property::ScaleY})
        clip->curve("", axis, {{0, 2.6f}, {length * 0.75f, 0.88f}, {length, 1}},
                    AnimationClip::Interpolation::Smooth);
    clip->curve("", AnimationClip::Property::RotationZ,
                {{0, -160}, {length * 0.75f, 8}, {length, 0}},
                AnimationClip::Interpolation::Smooth);
    auto& player = o.add<ClipPlayer>();
    player.addClip(clip);
    player.playAutomatically = true;
}

}  // namespace pb::uishapes
