#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/AnimationEventListener.h"

namespace pb {

class AnimationClip;

// Moves a UI element from wherever it is to a place a clip names, so one
// clip ("slide in") serves whichever side the element waits on. A clip sets
// the target with the named values "slideX" / "slideY" (anchored position,
// canvas units) and drives "slideProgress" from 0 to 1; the element starts
// from where it stood when the progress began again from 0.
//
//   clips.addClip(SlideTween::clip("ShopSwipe1", {0, 0}, 0.6f));
class SlideTween : public Component, public AnimatedProperties {
  public:
    bool setAnimatedValue(std::string_view property, float value) override;

    // A clip that glides the element to `to` in `seconds`, easing in and out.
    static std::shared_ptr<AnimationClip> clip(std::string name, Vec2 to, float seconds);

  private:
    Vec2 from_, to_;
    bool haveX_ = false, haveY_ = false;
    float progress_ = -1;
};

}  // namespace pb
