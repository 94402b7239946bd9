#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/LocalGameService.h"

namespace pb {

// The game service's leaderboard screen, which the game draws over whatever
// scene is showing: each board's title and the local player's recorded scores,
// best first, with their dates, and a close button. It is an ordinary scene
// object, so the game keeps running underneath it.
class LeaderboardOverlay : public Component {
  public:
    static constexpr const char* kObjectName = "LeaderboardOverlay";

    // The open screen, if any.
    static inline LeaderboardOverlay* current = nullptr;

    // Shows the view; a screen that is already open shows the new view instead.
    static LeaderboardOverlay* open(const LocalGameService::LeaderboardView& view);

    void close();
    const LocalGameService::LeaderboardView& view() const { return view_; }
    // The screen's text, line by line, as drawn.
    const std::vector<std::string>& lines() const { return lines_; }

    void onDestroy() override;

  private:
    void show(const LocalGameService::LeaderboardView& view);
    void build();

    LocalGameService::LeaderboardView view_;
    std::vector<std::string> lines_;
    ObjectRef boards_;  // the panel part rebuilt for each view
};

}  // namespace pb
