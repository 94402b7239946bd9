#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace pb {

class Button;
class Canvas;
class Joystick;
class RectTransform;
class Scene;
class SceneObject;
class ScrollView;
class Slider;
class Text;
class UiImage;

// Shorthands for building UI trees in scene builders. Every element is pinned
// by `anchor` (fractions of its parent: (0, 0) bottom-left, (1, 1) top-right),
// which is also its own pivot, so `position` is the offset from that corner
// or edge to the same point of the element, in canvas units.
//
//   Canvas& hud = UiBuilder::canvas(s, "Hud");
//   UiBuilder::joystick(s, hud.object(), "Joystick", "ui/joystick-pad",
//                       "ui/joystick-handle", {0, 0}, {80, 80}, 360, 160);
//   Button& fire = UiBuilder::button(s, hud.object(), "FireButton", "ui/button-fire",
//                                    {1, 0}, {-80, 80}, {260, 260});
//   fire.control = "Fire";
//   fire.object().add<FireButton>();   // game code: onPointerDown / onPointerUp
class UiBuilder {
  public:
    // A canvas on a new root object; match 1 keeps the reference height.
    static Canvas& canvas(Scene& scene, std::string name, float matchWidthOrHeight = 1,
                          int sortOrder = 0);
    static RectTransform& element(Scene& scene, SceneObject& parent, std::string name, Vec2 anchor,
                                  Vec2 position, Vec2 size);
    // Fills the parent.
    static RectTransform& stretched(Scene& scene, SceneObject& parent, std::string name);
    static UiImage& image(Scene& scene, SceneObject& parent, std::string name, std::string sprite,
                          Vec2 anchor, Vec2 position, Vec2 size);
    static Text& text(Scene& scene, SceneObject& parent, std::string name, std::string text,
                      float fontSize, Vec2 anchor, Vec2 position, Vec2 size);
    // An image that is a button.
    static Button& button(Scene& scene, SceneObject& parent, std::string name, std::string sprite,
                          Vec2 anchor, Vec2 position, Vec2 size);
    // The pad with its handle as first child, centred.
    static Joystick& joystick(Scene& scene, SceneObject& parent, std::string name,
                              std::string padSprite, std::string handleSprite, Vec2 anchor,
                              Vec2 position, float padDiameter, float handleDiameter);
    // A background with a fill image stretched over it, filled from the left.
    static Slider& slider(Scene& scene, SceneObject& parent, std::string name,
                          std::string backSprite, std::string fillSprite, Vec2 anchor,
                          Vec2 position, Vec2 size);
    // A horizontal scroll view: a clipping viewport that fills it and takes
    // touches, and a content child (left-aligned, `contentWidth` wide) to put
    // the pages in.
    static ScrollView& scrollView(Scene& scene, SceneObject& parent, std::string name, Vec2 anchor,
                                  Vec2 position, Vec2 size, float contentWidth);
};

}  // namespace pb
