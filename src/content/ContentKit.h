#pragma once

#include <map>
#include <string>
#include <string_view>

#include "content/ParticleKit.h"

namespace pb {

class SceneObject;

// A part the content counts on in what a layout built (`under` is the
// layout's root or one of its parts; `path` as SceneObject::findChild takes
// it). One that is not there is one line naming the layout's file and the
// part, and nullptr: the builder goes on with `fallback`.
SceneObject* layoutPart(SceneObject& under, std::string_view path, const std::string& layout,
                        std::string_view fallback);

// What the content builders of one engine share, read when the content is
// registered and kept as long as the engine: the particle recipes and the
// physics layers by name. The builders' own tuning lives in their families'
// kits beside it, so that nothing read from a file outlives the engine.
class ContentKit {
  public:
    ContentKit();

    const fx::Recipes& particles() const { return particles_; }
    // The number of a physics layer. One that is not defined is one line (the
    // first time it is asked for) and layer 0, "Default", which every contact
    // rule knows.
    int layer(std::string_view name);

  private:
    fx::Recipes particles_;
    std::map<std::string, int, std::less<>> layers_;
};

}  // namespace pb
