#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace pb {

class AnimationClip;
class Button;
class ClipPlayer;
class RectTransform;
class Scene;
class SceneObject;
class Text;

// The pieces the menu scenes are built from: the menu layout file, buttons
// with the clips the menu's feedback plays, labels, and UI copies of the
// sprite layouts (buses, schools, characters) for the panels.
namespace menuui {

// One element of data/layouts/menu.json.
struct Part {
    std::string name, sprite, text;
    Vec2 anchor{0.5f, 0.5f}, position, size{100, 100}, pivot{0.5f, 0.5f};
    float font = 48;
    float hiddenY = 0;
};

class MenuLayout {
  public:
    // Read once per run; a missing or damaged file logs one line and gives
    // the built-in defaults of each caller.
    static const MenuLayout& shared();
    Part part(const std::string& name) const;
    float number(const std::string& path, float fallback) const;
    const nlohmann::json& doc() const { return doc_; }

  private:
    std::map<std::string, Part> parts_;
    nlohmann::json doc_ = nlohmann::json::object();
};

// An element placed as the layout says (anchor and pivot from the part).
RectTransform& place(Scene& s, SceneObject& parent, const Part& p, const std::string& name = {});
RectTransform& group(Scene& s, SceneObject& parent, const std::string& name, Vec2 anchor,
                     Vec2 position, Vec2 size);
Text& label(Scene& s, SceneObject& parent, const std::string& name, const std::string& text,
            float font, Vec2 anchor, Vec2 position, Vec2 size);
// A button with its image, an optional caption as first child, the menu's
// press and release clips and the control name scripts and --state use.
Button& button(Scene& s, SceneObject& parent, const Part& p, const std::string& control,
               const std::string& objectName = {});
// The feedback clips of menu buttons on this player: a squeeze as the
// finger goes down and a bounce back (also the hint of a locked level).
void addPressClips(ClipPlayer& clips);
// A page that glides in from wherever it waits ("ShopSwipe1"), out to the
// left ("ShopSwipe2"), or to any place.
std::shared_ptr<AnimationClip> slideClip(const std::string& name, Vec2 to, float seconds);
// A scale pop from `from` to 1 (windows opening) or to `from` (closing).
std::shared_ptr<AnimationClip> popClip(const std::string& name, float from, float to,
                                       float seconds);
// UI pictures of a sprite layout (data/layouts/<layout>.json), `unit` canvas
// units per world unit, under a new group centred on `position`.
// Parts named with any of `skip` (or under one) are left out: the damage a
// building shows only in battle. With `only`, just the parts whose own names
// hold one of its words are drawn (a bus's launchers apart from its body).
RectTransform& pictureOf(Scene& s, SceneObject& parent, const std::string& layout,
                         const std::string& name, Vec2 position, float unit,
                         const std::vector<std::string>& skip = {},
                         const std::vector<std::string>& only = {});


}  // namespace menuui
}  // namespace pb
