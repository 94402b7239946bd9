#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/render/AnimationEventListener.h"

namespace pb {

// Lets clips fade the UI graphics of its object: the named value "alpha"
// sets the opacity of every Graphic on it (a UI image's or text's colour).
class GraphicAlpha : public Component, public AnimatedProperties {
  public:
    bool setAnimatedValue(std::string_view property, float value) override;
};

}  // namespace pb
