/*
 * Builds the level map scene and registers it with the engine by name. The scene is stacked from
 * back to front: camera and night town, a dark veil, the map with its title, two scrolling pages
 * of level tiles, the play and back buttons, and last the focus ring. Each page is a grid of
 * numbered tiles, and each tile carries its own components for level, press feedback and touch.
 * The pager moves the scroll view by the same page width that places the pages, so the two have to
 * agree.
 */
#include "content/scenes/SceneLevel.h"

#include "content/Controls.h"
#include "content/Services.h"
#include "content/scenes/MenuWidgets.h"
#include "content/scenes/TownParallax.h"
#include "menus/Buttons.h"
#include "menus/Continue.h"
#include "menus/LevelPages.h"
#include "menus/MenuPage.h"
#include "menus/ShowLevelCampaign.h"
#include "menus/goToScene.h"
#include "menus/miniLevel.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Layout.h"
#include "platform/render/Tent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusControl.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "scenery/MenuTownDrift.h"

namespace pb {
namespace {

using menuui::Part;

// The page width is both the size of a page and the step from one page to the next. Five columns
// 230 apart with tiles 140 wide span 1060, and four rows 150 apart span 590, so the grid fits a
// page of 1240 by 760.
constexpr float kPageWidth = 1240;
constexpr int kColumns = 5, kRows = 4;
constexpr Vec2 kGap{230, 150};

// The stars lie on tiles that are buttons themselves, so a picture takes no touches and leaves
// them to the tile.
UiImage& picture(Scene& s, SceneObject& parent, const std::string& name, const std::string& sprite,
                 Vec2 position, Vec2 size) {
    UiImage& image = UiBuilder::image(s, parent, name, sprite, {0.5f, 0.5f}, position, size);
    image.raycastTarget = false;
    return image;
}

void buildMapScene(Scene& s) {
    placeServices(s);
    SceneObject& cam = s.create("Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({-2.5f, 0.5f, 0});
    cam.add<Camera>().background = Color::hex("#1b1640ff");
    cam.add<MenuTownDrift>();
    // A layout that cannot be had comes back as null; the map is then built without the town.
    if (const Layout* town = Layout::shared("background-night"))
        addTownParallax(town->build(s, nullptr));

    Canvas& canvas = UiBuilder::canvas(s, "MapUI");
    SceneObject& root = canvas.object();
    SceneObject& veil = UiBuilder::stretched(s, root, "Veil").object();
    auto& v = veil.add<UiImage>();
    v.color = Color{0.06f, 0.05f, 0.16f, 0.55f};
    v.raycastTarget = false;
    RectTransform& main = UiBuilder::stretched(s, root, "Map");
    main.object().add<MenuPage>("LevelMap");

    Text& title =
        menuui::label(s, main.object(), "Current", "", 76, {0.5f, 1}, {0, -100}, {900, 110});
    title.object().add<ShowLevelCampaign>();
    title.color = Color::hex("#ffc928ff");

    ScrollView& view = UiBuilder::scrollView(s, main.object(), "MapScroll", {0.5f, 0.5f}, {0, -20},
                                             {kPageWidth, 760}, 0);
    RectTransform* content = view.content.get();
    content->setAnchor({0.5f, 0.5f});
    content->setPivot({0.5f, 0.5f});
    content->setSizeDelta({10, 760});
    // The content is only 10 units wide while its pages reach far past its edges, so its own size
    // says nothing about how far there is to scroll. A mode that holds the content to its bounds
    // would not fit this set-up.
    view.movement = ScrollView::Movement::Unrestricted;
    const char* names[2] = {"", "BACK TO SCHOOL"};
    // The number of pages stands in this loop, in the array of names and in `pageCount` below; the
    // three must change together.
    for (int pg = 0; pg < 2; ++pg) {
        RectTransform& pageRt =
            menuui::group(s, content->object(), std::to_string(pg + 1), {0.5f, 0.5f},
                          {pg * kPageWidth, 0}, {kPageWidth, 760});
        pageRt.setPivot({0.5f, 0.5f});
        SceneObject& pageObject = pageRt.object();
        menuui::label(s, pageObject, "Name", names[pg], 52, {0.5f, 1}, {0, -10}, {1000, 70});
        for (int i = 0; i < kColumns * kRows; ++i) {
            // Levels are numbered on from page to page: on the second page (pg 1) the tile with i
            // 7 is 1 * 20 + 7 + 1 = 28, in row 1 and column 2. It becomes the object "28" with the
            // control "Map28".
            int n = pg * kColumns * kRows + i + 1;
            int r = i / kColumns, c = i % kColumns;
            Part p;
            p.sprite = "ui/tab-level";
            p.anchor = p.pivot = {0.5f, 0.5f};
            // Column 2 is the middle one and 1.5 the middle between the rows, so the grid is
            // centred and then lowered by 20. The first tile lands at (-460, 205), the last at
            // (460, -245).
            p.position = {(c - 2) * kGap.x, (1.5f - r) * kGap.y - 20};
            p.size = {140, 140};
            RectTransform& tile = menuui::place(s, pageObject, p, std::to_string(n));
            SceneObject& o = tile.object();
            menuui::label(s, o, "leveltext", "", 62, {0.5f, 0.5f}, {0, 14}, {140, 80});
            RectTransform& back = menuui::group(s, o, "starsback", {0.5f, 0}, {0, 8}, {130, 40});
            RectTransform& front = menuui::group(s, o, "starsfront", {0.5f, 0}, {0, 8}, {130, 40});
            // Filled and empty stars share places and names; the filled row is made second and so
            // lies over the empty one. The stars stand at x -40, 0 and 40, the middle one 5
            // higher.
            for (int k = 0; k < 3; ++k) {
                Vec2 at{(k - 1) * 40.f, k == 1 ? 5.f : 0.f};
                picture(s, back.object(), "Star" + std::to_string(k + 1), "ui/star-empty", at,
                        {38, 38});
                picture(s, front.object(), "Star" + std::to_string(k + 1), "ui/star-filled", at,
                        {38, 38});
            }
            o.add<Button>().control = "Map" + std::to_string(n);
            o.add<Buttons>();
            o.add<miniLevel>();
            menuui::addPressClips(o.add<ClipPlayer>());
        }
    }
    auto& pages = main.object().add<LevelPages>();
    pages.view = &view;
    pages.pageWidth = kPageWidth;
    pages.pageCount = 2;
    pages.pageLabel =
        &menuui::label(s, main.object(), "PageLabel", "", 40, {0.5f, 0}, {0, 40}, {300, 60});

    Part playPart;
    playPart.sprite = "ui/button";
    // Anchor and pivot are the same corner, so the position is the gap to the edges: the button
    // ends 60 from the right and 50 above the bottom.
    playPart.anchor = playPart.pivot = {1, 0};
    playPart.position = {-60, 50};
    playPart.size = {380, 130};
    playPart.text = "PLAY";
    playPart.font = 72;
    Button& play = menuui::button(s, main.object(), playPart, "PlayLevel", "PlayLevel");
    play.object().add<Buttons>();
    play.object().add<goToScene>();

    Part exitPart;
    exitPart.sprite = "ui/icon-back";
    exitPart.anchor = exitPart.pivot = {0, 1};
    exitPart.position = {100, -100};
    exitPart.size = {130, 130};
    Button& exit = menuui::button(s, main.object(), exitPart, "Exit", "ExitButton");
    exit.object().add<Buttons>();
    exit.object().add<Continue>();

    SceneObject& frame = UiBuilder::stretched(s, root, "FocusFrame").object();
    auto& ring = frame.add<UiImage>();
    ring.setSprite("ui/focus-ring");
    ring.type = UiImage::Type::Sliced;
    ring.raycastTarget = false;
    frame.setActive(false);
    auto& nav = root.add<FocusNavigator>();
    nav.frame = &frame;
    // This is the object name of the back button; its control name is "Exit".
    nav.backButtons = {"ExitButton"};
    root.add<FocusControl>(std::string(controls::kJoystick), FocusControl::Role::Move);
    root.add<FocusControl>(std::string(controls::kFire), FocusControl::Role::Submit);
    root.add<FocusControl>(std::string(controls::kSubmit), FocusControl::Role::Submit);
    root.add<FocusControl>(std::string(controls::kPause), FocusControl::Role::Back);
    root.add<FocusControl>(std::string(controls::kAbility3), FocusControl::Role::Back);
    buildTent(s);
}

}  // namespace

void registerSceneLevel(Engine& engine) {
    engine.scenes().add("SceneLevel", buildMapScene);
}

}  // namespace pb
