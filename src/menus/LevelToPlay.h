#pragma once

#include <array>

#include "platform/engine/Component.h"

namespace pb {

// A tile of the level selection, named by its campaign level. Shows the
// number and the best stars; a locked tile shows the blocked face (and, on a
// level that brings a new enemy, that enemy darkened) and, touched, points
// at the furthest level that can be played.
class LevelToPlay : public Component {
  public:
    // The levels that introduce a new enemy kind.
    static constexpr std::array<int, 13> kNewEnemyLevels = {1,  2,  4,  6,  9,  13, 18,
                                                            21, 25, 29, 33, 37, 40};
    // The resource shown on a locked tile, and its picture in the atlas.
    static constexpr const char* kBlockedSprite = "ui/tab-blocked";

    int level() const;
    bool locked() const;

    void onStart() override;
    void onTouchReleasedAsButton() override;

  private:
    Routine Play();
};

}  // namespace pb
