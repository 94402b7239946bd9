#include "services/LeaderboardOverlay.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

LeaderboardOverlay* LeaderboardOverlay::open(const LocalGameService::LeaderboardView& view) {
    if (!current) {
        SceneObject& o = Engine::current().scene().create(kObjectName);
        current = &o.add<LeaderboardOverlay>();
    }
    current->show(view);
    return current;
}

void LeaderboardOverlay::show(const LocalGameService::LeaderboardView& view) {
    view_ = view;
    lines_.clear();
    lines_.push_back("Leaderboards: " + view.playerName);
    for (const auto& board : view.boards) {
        lines_.push_back(board.title);
        if (board.ranked.empty()) lines_.push_back("No scores yet");
        for (size_t i = 0; i < board.ranked.size(); ++i)
            lines_.push_back(std::to_string(i + 1) + ".  " + std::to_string(board.ranked[i].value) +
                             "   " + board.ranked[i].postedAt);
    }
}

void LeaderboardOverlay::close() {
    object().scene().destroy(&object());
}

void LeaderboardOverlay::onDestroy() {
    if (current == this) current = nullptr;
}

}  // namespace pb
