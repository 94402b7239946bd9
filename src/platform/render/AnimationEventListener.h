#pragma once

#include <string_view>

namespace pb {

// Implemented by components that want the named events of the clips played
// on their object (by its Animator or ClipPlayer): a throw at the moment the
// arm is up, a footstep sound.
class AnimationEventListener {
  public:
    virtual ~AnimationEventListener() = default;
    virtual void onAnimationEvent(std::string_view name, std::string_view argument) = 0;
};

// Implemented by components whose own values clips may animate by name
// (Custom tracks), such as a UI element's anchored position. Returns false
// for a name it does not know.
class AnimatedProperties {
  public:
    virtual ~AnimatedProperties() = default;
    virtual bool setAnimatedValue(std::string_view property, float value) = 0;
};

}  // namespace pb
