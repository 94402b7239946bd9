/*
 * Builds the leaderboard screen once and refills it for each view. open() creates the canvas and
 * its fixed frame when no screen exists, then show() replaces the text lines and the columns under
 * boards_. The static current pointer ties these together: open() sets it and onDestroy() clears
 * it, so the next open() after that builds a fresh screen.
 */
#include "services/LeaderboardOverlay.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"

namespace pb {
namespace {

// The screen's look, in canvas units of the 1920 x 1080 reference.
struct Layout {
    static constexpr int kSortOrder = 1000;  // above every canvas of the game
    static constexpr Color kBackdrop{0, 0, 0, 0.65f};
    static constexpr Color kPanelTint{0.85f, 0.9f, 1, 1};
    static constexpr Vec2 kPanelSize{1400, 900};
    static constexpr float kTitleSize = 64;
    static constexpr float kBoardTitleSize = 44;
    static constexpr float kRowSize = 34;
    static constexpr float kColumnWidth = 620;
    static constexpr float kColumnTop = -150;  // below the panel's top edge
    static constexpr float kCloseSize = 110;
};

// Rank 1 with 250 points gives "1.", two spaces, "250", four spaces and then the date text.
std::string rowText(size_t rank, const LocalGameService::Score& s) {
    return std::to_string(rank) + ".  " + std::to_string(s.value) + "    " + s.postedAt;
}

}  // namespace

LeaderboardOverlay* LeaderboardOverlay::open(const LocalGameService::LeaderboardView& view) {
    if (!current) {
        Scene& scene = Engine::current().scene();
        Canvas& canvas = UiBuilder::canvas(scene, kObjectName, 1, Layout::kSortOrder);
        current = &canvas.object().add<LeaderboardOverlay>();
        current->build();
    }
    current->show(view);
    return current;
}

void LeaderboardOverlay::build() {
    Scene& scene = object().scene();
    // The backdrop takes the touches meant for the screens underneath.
    UiImage& backdrop = scene.create("Backdrop", &object()).add<UiImage>();
    backdrop.rectTransform().stretchToParent();
    backdrop.color = Layout::kBackdrop;

    UiImage& panel = UiBuilder::image(scene, object(), "Panel", "ui/panel", {0.5f, 0.5f}, {0, 0},
                                      Layout::kPanelSize);
    panel.type = UiImage::Type::Sliced;
    panel.color = Layout::kPanelTint;
    // 1400 - 2 * 110 = 1180 units wide, so the centred title leaves a close button's width free on
    // both sides.
    Text& title =
        UiBuilder::text(scene, panel.object(), "Title", "Leaderboards", Layout::kTitleSize,
                        {0.5f, 1}, {0, -30}, {Layout::kPanelSize.x - 2 * Layout::kCloseSize, 90});
    title.hAlign = Text::HAlign::Center;
    title.face = Text::Face::Bold;

    Button& close = UiBuilder::button(scene, panel.object(), "Close", "ui/button-close", {1, 1},
                                      {-20, -20}, {Layout::kCloseSize, Layout::kCloseSize});
    close.onClick.push_back([this] { this->close(); });

    // Only this part is emptied by show(), so the title and the close button survive a new view.
    boards_ = &UiBuilder::stretched(scene, panel.object(), "Boards").object();
}

void LeaderboardOverlay::show(const LocalGameService::LeaderboardView& view) {
    // A copy, so view() stays valid after the caller's view is gone.
    view_ = view;
    lines_.clear();
    lines_.push_back("Leaderboards: " + view.playerName);
    for (const auto& board : view.boards) {
        lines_.push_back(board.title);
        if (board.ranked.empty()) lines_.push_back("No scores yet");
        for (size_t i = 0; i < board.ranked.size(); ++i)
            lines_.push_back(rowText(i + 1, board.ranked[i]));
    }

    // view_ and lines_ are already up to date here, even when there is no boards object to draw
    // into.
    SceneObject* boards = boards_.get();
    if (!boards) return;
    Scene& scene = object().scene();
    // The old columns go first, or a second open() would draw the new view over the last one.
    for (SceneObject* c : boards->children())
        scene.destroy(c);
    // One column per board, side by side, the requested board on the left.
    const float n = static_cast<float>(std::max<size_t>(view.boards.size(), 1));
    for (size_t i = 0; i < view.boards.size(); ++i) {
        const auto& board = view.boards[i];
        // The centre of one of n equal slices of the panel: two boards give 0.25 and 0.75, a
        // single board 0.5.
        float x = (static_cast<float>(i) + 0.5f) / n;
        RectTransform& column =
            UiBuilder::element(scene, *boards, board.id, {x, 1}, {0, Layout::kColumnTop},
                               {Layout::kColumnWidth, Layout::kPanelSize.y + Layout::kColumnTop});
        // With the pivot at the top centre, kColumnTop places the column's top edge, and the
        // height of 900 - 150 = 750 ends it at the panel's bottom edge.
        column.setPivot({0.5f, 1});
        Text& heading =
            UiBuilder::text(scene, column.object(), "Title", board.title, Layout::kBoardTitleSize,
                            {0.5f, 1}, {0, 0}, {Layout::kColumnWidth, 70});
        heading.hAlign = Text::HAlign::Center;
        heading.face = Text::Face::Bold;
        std::string rows;
        // The line break goes before each row but the first, so no empty line starts or ends the
        // list.
        for (size_t r = 0; r < board.ranked.size(); ++r)
            rows += (r ? "\n" : "") + rowText(r + 1, board.ranked[r]);
        if (rows.empty()) rows = "No scores yet";
        Text& list =
            UiBuilder::text(scene, column.object(), "Scores", rows, Layout::kRowSize, {0.5f, 1},
                            {0, -90}, {Layout::kColumnWidth, Layout::kPanelSize.y - 260});
        list.wrap = false;
    }
}

void LeaderboardOverlay::close() {
    // Does not touch current; onDestroy() resets it when the object goes.
    object().scene().destroy(&object());
}

void LeaderboardOverlay::onDestroy() {
    if (current == this) current = nullptr;
}

}  // namespace pb
