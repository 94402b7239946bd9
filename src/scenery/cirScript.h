#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace pb {

// A small figure of a child running out of a school (spawned by the school's
// ChildrenSpawner). It plays one of its running clips, chosen by its lane and
// by whether its school is the centre one, and is gone when the clip is over.
class cirScript : public Component {
  public:
    bool isCenter = false;

    // The figure's size, drawn at creation.
    static constexpr float kScaleMin = 0.4f, kScaleMax = 0.53f;

    void onCreate() override;

    // up: the upper lane; otherwise the lower one.
    void SpawnInRandomPlace(bool up);
    void SelfDestroy(float time);

    // The clip for a lane and a school, and how long the figure lives with
    // it; side: the random bit that picks one of a side school's two ways.
    struct Run {
        const char* clip;
        float seconds;
    };
    static Run runFor(bool up, bool center, int side);
};

}  // namespace pb
