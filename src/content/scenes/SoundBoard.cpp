/*
 * Builds a scene that lists the audio bank's catalogue as a grid of buttons on a sideways
 * scrolling board. The builder reads the catalogue once, works out the page count, then places
 * each button by its index. Clicks go by sound name to the AudioManager instance, which is looked
 * up anew at each click. Registration only hands the builder to the engine's scene list under the
 * name "SoundBoard".
 */
#include "content/scenes/SoundBoard.h"

#include <string>

#include "content/Services.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "services/AudioManager.h"

namespace pb {
namespace {

// The grid has to fit one page: five columns end at 130 + 4 * 356 + 340 = 1894 of 1920, and eight
// rows end at 20 + 7 * 106 + 96 = 858 of the board's 860.
constexpr int kColumns = 5;
constexpr int kRowsPerPage = 8;
constexpr float kCellW = 340, kCellH = 96, kPageW = 1920;

void buildSoundBoard(Scene& s) {
    placeServices(s);
    SceneObject& cam = s.create("Camera");
    cam.add<Camera>().background = Color::hex("#1f2a44ff");

    Canvas& canvas = UiBuilder::canvas(s, "SoundBoard");
    SceneObject& root = canvas.object();
    Text& title = UiBuilder::text(s, root, "Title", "Sound board: tap a sound to hear it", 44,
                                  {0.5f, 1}, {0, -30}, {1600, 70});
    title.hAlign = Text::HAlign::Center;
    title.face = Text::Face::Bold;

    // Without an audio system the list stays empty, and the scene still builds with its title, an
    // empty board and a hint of 0 sounds.
    std::vector<const SoundCatalogue::Entry*> entries;
    if (AudioSystem* audio = AudioSystem::current())
        for (const auto& e : audio->bank().catalogue().entries())
            entries.push_back(&e);
    int perPage = kColumns * kRowsPerPage;
    // Rounds up, so 41 entries give (41 + 39) / 40 = 2 pages; an empty list gives 0, raised to 1
    // to keep the content one page wide.
    int pages = std::max(1, static_cast<int>((entries.size() + perPage - 1) / perPage));

    ScrollView& board = UiBuilder::scrollView(s, root, "Board", {0.5f, 0.5f}, {0, -40},
                                              {kPageW, 860}, kPageW * pages);
    SceneObject& content = board.content->object();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = *entries[i];
        // Fills row by row, then page by page: entry 47 is page 1, slot 7, so column 2, row 1, at
        // x = 1920 + 130 + 2 * 356 = 2762, y = -126.
        int page = static_cast<int>(i) / perPage, slot = static_cast<int>(i) % perPage;
        int col = slot % kColumns, row = slot / kColumns;
        Vec2 at{page * kPageW + 130 + col * (kCellW + 16), -20 - row * (kCellH + 10)};
        Button& b =
            UiBuilder::button(s, content, e.name, "ui/button", {0, 1}, at, {kCellW, kCellH});
        b.object().get<UiImage>()->type = UiImage::Type::Sliced;
        if (e.isMusic) b.object().get<UiImage>()->color = Color::hex("#8fd3ffff");
        // The handler runs after this loop has ended, so it captures its own copy of the name, not
        // the reference to the entry.
        std::string name = e.name;
        b.onClick.push_back([name] {
            if (!AudioManager::instance) return;
            // The board plays whatever the switches say, like the game would.
            if (AudioManager::instance->isPlaying(name)) {
                AudioManager::instance->Stop(name);
                return;
            }
            AudioManager::instance->StopAllMusic();
            AudioManager::instance->Play(name);
        });
        Text& label = UiBuilder::text(s, b.object(), "Label", e.name, 28, {0.5f, 0.5f}, {0, 0},
                                      {kCellW - 20, kCellH - 10});
        label.hAlign = Text::HAlign::Center;
        label.vAlign = Text::VAlign::Middle;
        label.color = Color::hex("#1f2a44ff");
    }
    Text& hint = UiBuilder::text(s, root, "Hint",
                                 std::to_string(entries.size()) + " sounds on " +
                                     std::to_string(pages) + " pages; drag sideways for more",
                                 30, {0.5f, 0}, {0, 30}, {1600, 50});
    hint.hAlign = Text::HAlign::Center;
}

}  // namespace

void registerSoundBoardScene(Engine& engine) {
    engine.scenes().add("SoundBoard", buildSoundBoard);
}

}  // namespace pb
