#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/render/AnimationClip.h"

namespace pb {

class SpriteRenderer;

// One clip bound to the objects it animates under a root: finds each track's
// target once, writes the pose at a time, and lists the events passed
// between two times. Shared by Animator and ClipPlayer.
class ClipSampler {
  public:
    void bind(ClipRef clip, SceneObject& root);
    void unbind();
    const ClipRef& clip() const { return clip_; }

    // The clip time for a time since the start (wrapped for loops, held at the
    // end otherwise).
    float clipTime(double elapsed) const;
    // Writes every track's value at that clip time. Targets that were
    // destroyed are skipped.
    void apply(float clipTime);

    // Events whose time lies in (from, to] of elapsed time (also `from` itself
    // when includeFrom), across loops.
    void eventsBetween(double from, double to, bool includeFrom,
                       std::vector<AnimationClip::Event>& out) const;

    // Tells the components of `object` about the events, in order.
    static void deliver(SceneObject& object, const std::vector<AnimationClip::Event>& events,
                        const std::function<void(const AnimationClip::Event&)>& callback);

  private:
    struct Target {
        ObjectRef object;
        Ref<SpriteRenderer> sprite;
    };
    ClipRef clip_;
    std::vector<Target> targets_;  // one per track
};

}  // namespace pb
