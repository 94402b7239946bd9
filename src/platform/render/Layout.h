#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"

namespace pb {

class Scene;
class SceneObject;

// A thing assembled from sprites, as the artists lay it out in
// data/layouts/<name>.json: {"parts": [{"name", "sprite", "x", "y", "rot",
// "sx", "sy", "layer", "order", "color", "parent"}]}. Positions are local to
// the parent part (world units), rotations in degrees; a part without a
// sprite is a plain group. Layouts of screen elements ("canvas" given) are the
// UI's and are only read here.
class Layout {
  public:
    struct Part {
        std::string name;
        std::string sprite;
        Vec2 position;
        float rotation = 0;
        Vec2 scale{1, 1};
        std::string layer = "Default";
        int order = 0;
        Color color = Color::white();
        std::string parent;
        bool active = true;  // "active": false builds the part switched off
    };

    // Errors are logged with the file; nullopt when it cannot be read. A
    // number that is not finite or far out of reason is logged and left at
    // its default. `path` is an asset path or a file's absolute path.
    static std::optional<Layout> load(const std::string& path);
    // The same from the text of a layout; `path` names it in error lines.
    static std::optional<Layout> parse(std::string_view text, const std::string& path);
    // data/layouts/<name>.json in the asset folder.
    static std::optional<Layout> named(const std::string& name);
    // The same, read once and kept until the assets served change (templates
    // build from it often); nullptr when it cannot be read.
    static const Layout* shared(const std::string& name);
    // The names of every layout in the asset folder, sorted.
    static std::vector<std::string> available();

    const std::string& name() const { return name_; }
    const std::vector<Part>& parts() const { return parts_; }
    bool forScreen() const { return forScreen_; }

    // Creates a root object (named after the layout) with every part under
    // it, each with a SpriteRenderer when it has a sprite.
    SceneObject& build(Scene& scene, SceneObject* parent = nullptr) const;

  private:
    std::string name_;
    std::vector<Part> parts_;
    bool forScreen_ = false;
};

}  // namespace pb
