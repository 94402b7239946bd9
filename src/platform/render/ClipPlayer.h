#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/LiveList.h"

namespace pb {

// Plays named clips on its object, one at a time: the default clip when the
// object becomes active (if playAutomatically), any clip by name on request.
// A clip that does not loop stops at its end and keeps its last pose.
class ClipPlayer : public Component {
  public:
    ~ClipPlayer() override;
    void onEnable() override;
    void onDisable() override;

    // The first clip added becomes the default unless one is set.
    void addClip(ClipRef clip);
    bool hasClip(std::string_view name) const { return find(name) != nullptr; }
    void setDefaultClip(std::string_view name);
    const std::string& defaultClip() const { return defaultClip_; }
    // The clip's length in seconds; 0 (logged) for an unknown name.
    float length(std::string_view name) const;

    bool playAutomatically = true;
    float speed = 1;
    bool useUnscaledTime = false;

    // From the start. False (logged) for an unknown name.
    bool play();
    bool play(std::string_view name);
    // Stops where it is; the pose stays.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view name) const { return playing_ && current_ == name; }
    const std::string& currentClip() const { return current_; }
    float time() const { return static_cast<float>(time_); }

    std::function<void(const AnimationClip::Event&)> onEvent;

    void advance(float dt);
    static void advanceAll(float scaledDt, float unscaledDt);

  private:
    const ClipRef* find(std::string_view name) const;

    std::vector<ClipRef> clips_;
    std::string defaultClip_;
    std::string current_;
    ClipRef playingClip_;
    bool bound_ = false;
    bool autoPlayPending_ = false;
    bool playing_ = false;
    bool includeStart_ = false;
    double time_ = 0;
    ClipSampler sampler_;
    int liveIndex_ = -1;
    using List = LiveList<ClipPlayer, &ClipPlayer::liveIndex_>;
    friend List;
    static List& players();
};

}  // namespace pb
