/*
 * Builds the Menu, Film and Intro scenes and registers the templates of the mode panels and their
 * demos. The menu is a town seen by a drifting camera, with a bus hung from that camera, and over
 * both a canvas of pages that wait beyond the right edge until a clip slides them in. Places,
 * sizes and speeds come mostly from the shared menu layout, with defaults in the code for the
 * plain numbers. Much of the wiring goes by strings: template names, tags, clip names and the
 * child paths inside clips, so a name changed in one place has to be changed wherever it is used.
 * Links between objects are set after both ends have been built, which fixes much of the order in
 * buildMenuScene.
 */
#include "content/scenes/MenuScene.h"

#include <algorithm>
#include <array>
#include <map>

#include "content/Controls.h"
#include "content/Services.h"
#include "content/scenes/MenuWidgets.h"
#include "content/scenes/ShopPages.h"
#include "content/scenes/TownParallax.h"
#include "menus/AnimationCampaign.h"
#include "menus/AnimationDeathmatch.h"
#include "menus/Buttons.h"
#include "menus/Continue.h"
#include "menus/LeaderboardButton.h"
#include "menus/LevelPages.h"
#include "menus/LevelToPlay.h"
#include "menus/MenuPage.h"
#include "menus/PlayButton.h"
#include "menus/PlayCampaign.h"
#include "menus/Playdeathmatch.h"
#include "menus/PrefIntText.h"
#include "menus/SettingButtons.h"
#include "menus/SnapScrolling.h"
#include "menus/SnapScrollingModes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Layout.h"
#include "platform/render/Tent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusControl.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/GraphicAlpha.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SlideTween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "prefs/PrefKeys.h"
#include "progression/BusMenu.h"
#include "scenery/MenuTownDrift.h"
#include "tutorial/FilmController.h"
#include "tutorial/IntroController.h"
#include "weapons/Blasters.h"
#include "weapons/BoxCheck.h"

namespace pb {
namespace {

using menuui::MenuLayout;
using menuui::Part;
using P = AnimationClip::Property;
using I = AnimationClip::Interpolation;

const MenuLayout& L() {
    return MenuLayout::shared();
}

// One duration serves the pages, the veil, the coins and the corner buttons, so that they move
// together and finish at the same moment.
float slideSeconds() {
    return L().number("slideSeconds", 0.55f);
}

// How far to the side a waiting page is parked, in canvas units. It has to be more than the width
// of the canvas, or the edge of a waiting page would show.
float away() {
    return L().number("pageAway", 3000);
}

// ---- the world behind the menu ------------------------------------------------

void buildTown(Scene& s) {
    SceneObject& camObject = s.create("Camera");
    camObject.tag = "MainCamera";
    camObject.transform().setPosition(
        {L().number("camera.x", -2.5f), L().number("camera.y", 0.5f), 0});
    camObject.add<Camera>().background = Color::hex("#8fd3ffff");
    auto& drift = camObject.add<MenuTownDrift>();
    // The centre of the drift is read from the same layout key as the camera's starting x, so the
    // two agree whatever the layout says.
    drift.centreX = L().number("camera.x", -2.5f);
    drift.reach = L().number("camera.driftReach", 9);
    drift.period = L().number("camera.driftPeriod", 70);

    // Without the city layout the menu still opens, with only the plain sky colour behind it.
    if (const Layout* town = Layout::shared("background-city"))
        addTownParallax(town->build(s, nullptr));
}

// The menu bus hangs from its parachute beside the title, swinging, and
// flies with the camera while the town drifts past.
SceneObject& buildMenuBus(Scene& s, SceneObject& camera, BusMenu*& busMenu) {
    // The holder is a child of the camera, so its position is counted from the middle of the view
    // and the bus keeps its place on screen while the camera drifts. The BusMenu made on it goes
    // back to the caller through busMenu.
    SceneObject& holder = s.create("bus", &camera);
    holder.transform().setLocalPosition(
        {L().number("menuBus.x", -5), L().number("menuBus.y", -0.6f), 5});
    float scale = L().number("menuBus.scale", 0.85f);
    holder.transform().setLocalScale({scale, scale, 1});
    busMenu = &holder.add<BusMenu>();
    // It swings about the top of the parachute.
    SceneObject& swing = s.create("Swing", &holder);
    // The pivot sits 3.2 above the holder and the picture is moved 3.2 down again below. The bus
    // therefore rests at the holder's own origin, while a turn of Swing carries it round a point
    // above it.
    swing.transform().setLocalPosition({0, 3.2f, 0});
    // A saved number outside the range is pulled to the nearest bus, so the layout name below is
    // always one of bus-0 up to kBuses - 1.
    int model = std::clamp(keys::currentModel.get(), 0, keys::kBuses - 1);
    if (const Layout* bus = Layout::shared("bus-" + std::to_string(model))) {
        SceneObject& picture = bus->build(s, &swing);
        picture.transform().setLocalPosition({0, -3.2f, 0});
    }
    auto& clips = swing.add<ClipPlayer>();
    auto sway = std::make_shared<AnimationClip>("Sway", 4.f, true);
    // The first and last keys of both curves are equal, so the loop closes without a jump. The bus
    // rises by 0.12 at 1 s and 3 s, when it passes the middle of its swing, and is lowest at both
    // ends.
    sway->curve("", P::RotationZ, {{0, -3.5f}, {2, 3.5f}, {4, -3.5f}}, I::Smooth);
    sway->curve("", P::PositionY, {{0, 3.2f}, {1, 3.32f}, {2, 3.2f}, {3, 3.32f}, {4, 3.2f}},
                I::Smooth);
    clips.addClip(sway);
    // The launcher the showcase fires from, under the bus's floor.
    SceneObject& launcher = s.create("Launcher", &swing);
    // As a child of Swing the launcher sways with the bus. Counted from the pivot, -3.6 puts it
    // 0.4 below the holder's origin.
    launcher.transform().setLocalPosition({0.3f, -3.6f, 0});
    auto& blasters = launcher.add<Blasters>();
    blasters.grenadePrefab1 = "GRENADE";
    blasters.grenadePrefab2 = "GRENADE Round";
    blasters.grenadePrefabGreen = "GRENWILD";
    blasters.Bus = &holder;
    busMenu->blastersManager = &launcher;
    // Three groups of enemies on the street below; the showcase blows one up.
    SceneObject& groups = s.create("CombinationsOfEnemies", &holder);
    // Each row holds the x places of one group, and 99 marks an empty place: the loop skips
    // anything above 50. The first two groups have two enemies and the third has three.
    static constexpr std::array<std::array<float, 3>, 3> kGroups = {
        {{-1.6f, 0.9f, 99}, {-0.6f, 1.7f, 99}, {-2.2f, -0.2f, 1.4f}}};
    const char* kinds[] = {"character-standart", "character-schoolboy", "character-big"};
    for (size_t g = 0; g < kGroups.size(); ++g) {
        SceneObject& group = s.create("Group" + std::to_string(g + 1), &groups);
        for (size_t i = 0; i < 3; ++i) {
            float x = kGroups[g][i];
            if (x > 50) continue;
            // Adding the group's index shifts the kinds from group to group: the first holds
            // standart and schoolboy, the second schoolboy and big, the third big, standart and
            // schoolboy. A kind without a layout is left out and the others keep their places.
            const Layout* who = Layout::shared(kinds[(g + i) % 3]);
            if (!who) continue;
            SceneObject& enemy = who->build(s, &group);
            enemy.transform().setLocalPosition({x, L().number("menuBus.streetY", -5.2f), 0});
        }
    }
    busMenu->CombinationsOfEnemies = &groups;
    // The street the grenades land on (its name holds "line", as in battle).
    SceneObject& ground = s.create("GroundlineBody");
    // The box is 2 high, so its top is at -4.6. With the layout's defaults the enemies stand at
    // 0.5 - 0.6 - 5.2 * 0.85 = -4.52, just above it. It is not a child of the camera, so it is
    // made 80 wide to stay under the bus as the view drifts.
    ground.transform().setPosition({-2.5f, -5.6f, 0});
    ground.add<BoxCollider>(Vec2{80, 2});
    return holder;
}

// ---- small helpers -------------------------------------------------------------

RectTransform& page(Scene& s, SceneObject& parent, const std::string& name, const std::string& tag,
                    const std::string& pageName, Vec2 at) {
    // Makes a page as large as its parent and parks it at the given offset. The SlideTween is what
    // the slide clips drive, and the caller adds those clips to the ClipPlayer made here.
    RectTransform& rt = UiBuilder::stretched(s, parent, name);
    rt.setAnchoredPosition(at);
    SceneObject& o = rt.object();
    o.tag = tag;
    o.add<MenuPage>(pageName);
    o.add<SlideTween>();
    auto& clips = o.add<ClipPlayer>();
    // Without this a page could start sliding in as soon as the scene opens.
    clips.playAutomatically = false;
    return rt;
}

Text& header(Scene& s, SceneObject& parent, const std::string& partName) {
    // One name is used twice, for the entry in the layout and for the object itself.
    Part p = L().part(partName);
    return menuui::label(s, parent, partName, p.text, p.font, p.anchor, p.position, p.size);
}

ScrollView& carousel(Scene& s, SceneObject& parent, const std::string& partName) {
    Part p = L().part(partName);
    ScrollView& view = UiBuilder::scrollView(s, parent, partName, p.anchor, p.position, p.size, 0);
    RectTransform* content = view.content.get();
    // Anchor and pivot in the middle make an offset of zero mean that the content's origin is at
    // the centre of the view. Items can then be placed by their distance from that centre.
    content->setAnchor({0.5f, 0.5f});
    content->setPivot({0.5f, 0.5f});
    content->setSizeDelta({10, p.size.y});
    content->setAnchoredPosition({});
    // The content is only 10 wide while its items lie far outside it, so limits taken from its
    // size would hold the row in place. The snapping or paging component is left to decide where
    // it comes to rest.
    view.movement = ScrollView::Movement::Unrestricted;
    return view;
}

Button& menuButton(Scene& s, SceneObject& parent, const std::string& partName,
                   const std::string& control, const std::string& objectName = {}) {
    Button& b = menuui::button(s, parent, L().part(partName), control, objectName);
    // Every button made this way carries the Buttons component as well; those made directly with
    // menuui::button have to add it themselves.
    b.object().add<Buttons>();
    return b;
}

// A UI image that is only a picture.
UiImage& picture(Scene& s, SceneObject& parent, const std::string& name, const std::string& sprite,
                 Vec2 anchor, Vec2 position, Vec2 size) {
    UiImage& image = UiBuilder::image(s, parent, name, sprite, anchor, position, size);
    // Pointer presses pass through the picture to whatever lies behind it, so decoration laid over
    // a button does not block it.
    image.raycastTarget = false;
    return image;
}

// ---- the mode panels ----------------------------------------------------------

constexpr Vec2 kDemoSize{680, 330};
constexpr float kDemoUnit = 46;  // canvas units per world unit inside a demo
// Counted from the middle of the stage. The stage is 330 high, so its lower edge is at -165 and
// this line runs 15 above it.
constexpr float kDemoGround = -150;

RectTransform& modePanel(Scene& s, const std::string& title, const char* tint) {
    Part p = L().part("ModePanel");
    // The panel has no parent here, because it is handed out as a template and gets its place from
    // whoever asks for it.
    SceneObject& root = s.create("Panel");
    root.tag = "back";
    auto& rt = root.add<RectTransform>();
    rt.setAnchor({0.5f, 0.5f});
    rt.setSizeDelta(p.size);
    auto& image = root.add<UiImage>();
    image.setSprite("ui/panel");
    image.type = UiImage::Type::Sliced;
    image.color = Color::hex(tint);
    image.raycastTarget = false;
    menuui::label(s, root, "Title", title, 66, {0.5f, 1}, {0, -62}, {700, 90});
    return rt;
}

RectTransform& demoStage(Scene& s, SceneObject& panel, const char* sky, const char* ground) {
    RectTransform& demo = menuui::group(s, panel, "Demo", {0.5f, 0.5f}, {0, 0}, kDemoSize);
    // The mask cuts off what lies outside the stage, which lets the bus and the enemies wait out
    // of sight beyond its sides before they come in.
    demo.object().add<RectMask>();
    // The sky is made first and the ground second, so the ground is drawn over it and everything
    // added later stands in front of both.
    picture(s, demo.object(), "Sky", sky, {0.5f, 0.5f}, {}, kDemoSize);
    picture(s, demo.object(), "Ground", ground, {0.5f, 0}, {0, 0}, {kDemoSize.x, 60});
    return demo;
}

// The bus of a demo: bobbing, and jolting up as it lets a bomb go.
RectTransform& demoBus(Scene& s, SceneObject& demo, Vec2 at) {
    // The object has to be called Bus, since the curves of the fire, idle and fly-in clips reach
    // it by that path.
    RectTransform& bus = menuui::pictureOf(s, demo, "bus-0", "Bus", at, kDemoUnit);
    return bus;
}

std::shared_ptr<AnimationClip> demoFire(Vec2 busAt, float seconds) {
    // The jolt is over after 0.4 s whatever the length; a longer clip only leaves room for more
    // keys, as the deathmatch demo needs. The heights are absolute, so busAt must be the place
    // where the bus was built or it would jump when the clip starts.
    auto fire = std::make_shared<AnimationClip>("DemoFire", seconds);
    fire->curve("Bus", P::PositionY, {{0, busAt.y}, {0.12f, busAt.y + 16}, {0.4f, busAt.y}},
                I::Smooth);
    fire->curve("Bus", P::RotationZ, {{0, 0}, {0.12f, 4}, {0.4f, 0}}, I::Smooth);
    return fire;
}

std::shared_ptr<AnimatorController> demoCharacters(Vec2 busAt,
                                                   std::shared_ptr<AnimationClip> fire) {
    // Two states share the bus: Idle bobs it by 8 units in a loop of 2 s, and Fire is the clip
    // handed in. Both start and end at busAt.y, so the bus does not jump when one takes over from
    // the other.
    auto idle = std::make_shared<AnimationClip>("DemoIdle", 2.f, true);
    idle->curve("Bus", P::PositionY, {{0, busAt.y}, {1, busAt.y + 8}, {2, busAt.y}}, I::Smooth);
    auto c = std::make_shared<AnimatorController>();
    c->trigger("IsFiringBomb");
    c->state("Idle", idle);
    c->state("Fire", fire);
    // An exit time of 1 is the full length of the clip, so Fire plays to its end before the bus
    // goes back to bobbing.
    c->transition("Fire", "Idle").afterExitTime(1);
    c->fromAnyState("Fire").whenTrigger("IsFiringBomb");
    return c;
}

constexpr Vec2 kCampaignBus{-190, 30};
// The bomb starts 10 to the right of the bus's place and 40 below it, so the two constants should
// be moved together.
constexpr Vec2 kBombFrom{-180, -10};

// The PLAY button along the bottom of a mode panel.
Button& modePlayButton(Scene& s, SceneObject& panel, const char* control, const char* name) {
    // This button is described in code and not in the layout file, so both mode panels get the
    // same one. With the pivot on the lower edge, its bottom is 34 above the bottom of the panel.
    Part b;
    b.sprite = "ui/button";
    b.anchor = b.pivot = {0.5f, 0};
    b.position = {0, 34};
    b.size = {380, 116};
    b.text = "PLAY";
    b.font = 64;
    return menuui::button(s, panel, b, control, name);
}

SceneObject& buildCampaignPanel(Scene& s) {
    RectTransform& panel = modePanel(s, "CAMPAIGN", "#ffffffff");
    RectTransform& demo =
        demoStage(s, panel.object(), "backgrounds/sky-day", "backgrounds/ground-grass");
    SceneObject& d = demo.object();
    menuui::pictureOf(
        s, d, "school-center", "School", {150, kDemoGround + 60}, kDemoUnit * 0.9f,
        {"Destroyed", "Smash", "Broken", "Crack", "Enviroment", "Container", "Block"});
    RectTransform& bus = demoBus(s, d, kCampaignBus);
    (void)bus;
    // Point has no picture; it only marks the place kBombFrom for AnimationCampaign.
    RectTransform& point = menuui::group(s, d, "Point", {0.5f, 0.5f}, kBombFrom, {10, 10});
    std::array<ObjectRef, 3> levels;
    for (int k = 0; k < 3; ++k) {
        // The stars stand at x 80, 150 and 220, centred over the school at 150, and the middle one
        // is 20 higher than its neighbours.
        Vec2 at{80.f + 70.f * k, k == 1 ? 125.f : 105.f};
        picture(s, d, "StarSlot" + std::to_string(k + 1), "ui/star-empty", {0.5f, 0.5f}, at,
                {60, 60});
        // Each Level object lies exactly on its empty star and is made after it, so a lit star put
        // there covers the empty one.
        levels[static_cast<size_t>(k)] =
            &menuui::group(s, d, "Level" + std::to_string(k + 1), {0.5f, 0.5f}, at, {10, 10})
                 .object();
    }
    auto& show = d.add<AnimationCampaign>();
    // The Animator has to sit on the demo object itself, because its clips look for Bus among the
    // children of the object they play on.
    d.add<Animator>(demoCharacters(kCampaignBus, demoFire(kCampaignBus, 0.4f)));
    show.characters = d.get<Animator>();
    show.projectile = "DemoBomb";
    show.firework = "DemoFirework";
    show.point = &point.object();
    show.level1 = levels[0];
    show.level2 = levels[1];
    show.level3 = levels[2];
    auto& clips = d.add<ClipPlayer>();
    clips.playAutomatically = false;
    auto in = std::make_shared<AnimationClip>("DemoFlyIn", 0.8f);
    // The bus starts at -420, outside the stage whose left edge is at -340. This clip moves only
    // x, while the animator's clips move only y and the rotation, so both can run at once without
    // pulling against each other.
    in->curve("Bus", P::PositionX, {{0, -420}, {0.8f, kCampaignBus.x}}, I::Smooth);
    clips.addClip(in);

    Button& play = modePlayButton(s, panel.object(), "Campaign", "CampaignButton");
    play.object().add<Buttons>();
    // The panel's button gets its behaviour from the two components added here; the demo above it
    // is only to look at.
    play.object().add<PlayCampaign>();
    return panel.object();
}

constexpr Vec2 kDeathmatchBus{-200, 40};
// Both enemies stand at one height, -150 + 54 = -96. The places are kept as constants because the
// wave-in clip must end exactly where the enemies were built.
constexpr std::array<Vec2, 2> kEnemies = {Vec2{60, kDemoGround + 54}, Vec2{190, kDemoGround + 54}};

SceneObject& buildDeathmatchPanel(Scene& s) {
    RectTransform& panel = modePanel(s, "DEATHMATCH", "#c9b8ffff");
    RectTransform& demo =
        demoStage(s, panel.object(), "backgrounds/sky-night", "backgrounds/ground-night");
    SceneObject& d = demo.object();
    picture(s, d, "Moon", "backgrounds/moon", {0.5f, 0.5f}, {240, 90}, {80, 80});
    demoBus(s, d, kDeathmatchBus);
    std::array<ObjectRef, 2> enemies;
    for (size_t i = 0; i < 2; ++i)
        enemies[i] = &menuui::pictureOf(s, d, "character-standart", "Enemy" + std::to_string(i),
                                        kEnemies[i], kDemoUnit * 1.1f)
                          .object();
    Text& wave = menuui::label(s, d, "Wave", "Wave: 1", 40, {0.5f, 1}, {0, -34}, {400, 56});
    auto& show = d.add<AnimationDeathmatch>();
    // The animator's firing clip also drops the two enemies as the bombs land.
    auto fire = demoFire(kDeathmatchBus, 1.1f);
    // The second enemy goes at 1.05 s, which is why this clip lasts 1.1 s: at the usual 0.4 s Fire
    // would give way to Idle before either enemy had gone.
    fire->active("Enemy0", {{0, true}, {0.55f, false}});
    fire->active("Enemy1", {{0, true}, {1.05f, false}});
    d.add<Animator>(demoCharacters(kDeathmatchBus, fire));
    show.characters = d.get<Animator>();
    show.particle = "DemoBoom";
    show.blood = "DemoBlood";
    show.enemy0 = enemies[0];
    show.enemy1 = enemies[1];
    show.text = &wave;
    auto& clips = d.add<ClipPlayer>();
    clips.playAutomatically = false;
    auto in = std::make_shared<AnimationClip>("DemoWaveIn", 1.4f);
    for (size_t i = 0; i < 2; ++i) {
        std::string path = "Enemy" + std::to_string(i);
        // The firing clip leaves both enemies switched off and Idle does not touch them, so a new
        // wave has to switch them on again before they walk in.
        in->active(path, {{0, true}});
        // They start at 420 and 500, beyond the stage's right edge at 340, and arrive together
        // after 1.4 s at 60 and 190.
        in->curve(path, P::PositionX, {{0, 420.f + 80.f * i}, {1.4f, kEnemies[i].x}}, I::Smooth);
    }
    clips.addClip(in);

    Button& play = modePlayButton(s, panel.object(), "Deathmatch", "DeathmatchButton");
    play.object().add<Buttons>();
    auto& dm = play.object().add<Playdeathmatch>();
    // Shown instead of the button until the campaign has come far enough.
    Text& locked =
        menuui::label(s, panel.object(), "Unlocks", "", 44, {0.5f, 0}, {30, 80}, {600, 70});
    picture(s, locked.object(), "Lock", "ui/icon-lock", {0, 0.5f}, {-10, 0}, {64, 64});
    locked.color = Color::hex("#ffe08aff");
    // Playdeathmatch gets the label so that it can show it; the text itself is left empty here.
    dm.textUnlocks = &locked;
    return panel.object();
}

// ---- templates of the demos ---------------------------------------------------

SceneObject& popImage(Scene& s, const std::string& name, const std::string& sprite, Vec2 size,
                      float seconds, float peak) {
    // Makes a picture that pops up and fades, used for the explosion and the blood. It grows from
    // a fifth of its size to the peak in the first 35 percent of the time and then creeps up by
    // another tenth. For the explosion of 0.5 s the peak comes at 0.175 s and the fading runs from
    // 0.3 s to 0.5 s.
    SceneObject& o = s.create(name);
    auto& rt = o.add<RectTransform>();
    rt.setAnchor({0.5f, 0.5f});
    rt.setSizeDelta(size);
    auto& image = o.add<UiImage>();
    image.setSprite(sprite);
    image.raycastTarget = false;
    // The alpha curve below needs this component on the same object to have something to drive.
    o.add<GraphicAlpha>();
    auto& clips = o.add<ClipPlayer>();
    auto c = std::make_shared<AnimationClip>(name + "Pop", seconds);
    c->curve("", P::ScaleX, {{0, 0.2f}, {seconds * 0.35f, peak}, {seconds, peak * 1.1f}},
             I::Smooth);
    c->curve("", P::ScaleY, {{0, 0.2f}, {seconds * 0.35f, peak}, {seconds, peak * 1.1f}},
             I::Smooth);
    c->custom("", "alpha", {{0, 1}, {seconds * 0.6f, 1}, {seconds, 0}});
    clips.addClip(c);
    // The margin of 0.05 s lets the fade finish first, so the object is already invisible when it
    // goes.
    s.destroy(&o, seconds + 0.05f);
    return o;
}

void registerDemoTemplates(Engine& engine) {
    // Each template is a function that makes a fresh object in the scene it is given. The names
    // must match the strings given to AnimationCampaign, AnimationDeathmatch and
    // SnapScrollingModes, which know the templates by name only.
    auto& t = engine.templates();
    t.add("DemoBomb", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.create("DemoBomb");
        auto& rt = o.add<RectTransform>();
        rt.setAnchor({0.5f, 0.5f});
        rt.setSizeDelta({30, 30});
        auto& image = o.add<UiImage>();
        image.setSprite("weapons/bomb");
        image.raycastTarget = false;
        o.add<SlideTween>();
        auto& clips = o.add<ClipPlayer>();
        // Down onto the school's roof, then a flash where it lands.
        auto fall = std::make_shared<AnimationClip>("Fall", 0.55f);
        // The target is fixed by single keys and only the progress moves. It lies at x -180 + 260
        // = 80 and y -150 + 70 = -80, counted from the middle of the stage, so the bomb must be
        // placed under the Demo object for it to land on the school.
        fall->custom("", "slideX", {{0, kBombFrom.x + 260}}, I::Step);
        fall->custom("", "slideY", {{0, kDemoGround + 70}}, I::Step);
        fall->custom("", "slideProgress", {{0, 0}, {0.55f, 1}});
        fall->curve("", P::RotationZ, {{0, 0}, {0.55f, -70}});
        // The bomb disappears the moment it arrives, at 0.55 s, and the object itself is destroyed
        // a little later, at 0.7 s.
        fall->active("", {{0, true}, {0.55f, false}});
        clips.addClip(fall);
        s.destroy(&o, 0.7f);
        return o;
    });
    t.add("DemoFirework", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.create("DemoFirework");
        auto& rt = o.add<RectTransform>();
        rt.setAnchor({0.5f, 0.5f});
        // The same size as the empty star slots in the campaign panel, so at scale 1 the lit star
        // covers its slot exactly.
        rt.setSizeDelta({60, 60});
        auto& image = o.add<UiImage>();
        image.setSprite("ui/star-filled");
        image.raycastTarget = false;
        auto& clips = o.add<ClipPlayer>();
        auto pop = std::make_shared<AnimationClip>("Pop", 0.5f);
        // The star overshoots to 1.35 and settles at 1. Unlike the bomb and the pop pictures it
        // gets no timed destroy, so it stays lit after the clip has ended.
        pop->curve("", P::ScaleX, {{0, 0}, {0.25f, 1.35f}, {0.5f, 1}}, I::Smooth);
        pop->curve("", P::ScaleY, {{0, 0}, {0.25f, 1.35f}, {0.5f, 1}}, I::Smooth);
        // Sparks fly out of the star as it lights.
        for (int i = 0; i < 6; ++i) {
            std::string name = "Spark" + std::to_string(i);
            SceneObject& spark = s.create(name, &o);
            auto& sr = spark.add<RectTransform>();
            sr.setAnchor({0.5f, 0.5f});
            sr.setSizeDelta({22, 22});
            auto& si = spark.add<UiImage>();
            si.setSprite("effects/spark");
            si.raycastTarget = false;
            // Six directions 60 degrees apart, starting at 30. The first spark ends at about (61,
            // 35), which is 70 units from the star's middle.
            Vec2 way = rotate({1, 0}, 60.f * i + 30);
            pop->curve(name, P::PositionX, {{0, 0}, {0.5f, way.x * 70}}, I::Smooth);
            pop->curve(name, P::PositionY, {{0, 0}, {0.5f, way.y * 70}}, I::Smooth);
            // The sparks are switched off with the last key, so that only the star is left.
            pop->active(name, {{0, true}, {0.5f, false}});
        }
        clips.addClip(pop);
        return o;
    });
    t.add("DemoBoom", [](Scene& s) -> SceneObject& {
        return popImage(s, "DemoBoom", "effects/explosion-flash", {110, 110}, 0.5f, 1);
    });
    t.add("DemoBlood", [](Scene& s) -> SceneObject& {
        return popImage(s, "DemoBlood", "effects/blood-splat", {80, 60}, 0.9f, 1);
    });
    // The panels are registered as templates too, so that the mode carousel can ask for them by
    // the names in its panels list.
    t.add("ModeCampaign", buildCampaignPanel);
    t.add("ModeDeathmatch", buildDeathmatchPanel);
}

// ---- the level tiles ------------------------------------------------------------

const char* newEnemyHead(int level) {
    // Gives the head shown on the tile of a level, or null for a level without one. The caller
    // tests for null and then leaves the Enemy group of that tile empty.
    switch (level) {
        case 1:
            return "characters/standart-head";
        case 2:
            return "characters/schoolboy-head";
        case 4:
            return "enemies/big-head";
        case 6:
            return "enemies/himichka-head";
        case 9:
            return "enemies/karlson-head";
        case 13:
            return "enemies/informatik-head";
        case 18:
            return "enemies/fizik-head";
        case 21:
            return "enemies/kachok-head";
        case 25:
            return "characters/schoolboy-fat-head";
        case 29:
            return "enemies/veteran-head";
        case 33:
            return "enemies/krasotka-head";
        case 37:
            return "enemies/fizruk-head";
        case 40:
            return "enemies/director-head";
        default:
            return nullptr;
    }
}

void buildLevelTiles(Scene& s, RectTransform& pageRt) {
    // Puts all 40 tiles under the content of one carousel, page beside page, and leaves the
    // turning of the pages to LevelPages.
    SceneObject& pageObject = pageRt.object();
    Part scroll = L().part("LevelScroll");
    ScrollView& view = carousel(s, pageObject, "LevelScroll");
    SceneObject& levels = view.content->object();
    levels.name = "Levels";
    int columns = static_cast<int>(L().number("levels.columns", 5));
    int rows = static_cast<int>(L().number("levels.rows", 4));
    float pageWidth = L().number("levels.pageWidth", 1240);
    Vec2 gap{230, 190};
    // The layout may replace the gap, but only with a list of exactly two entries. The tests run
    // from left to right and each one guards the next, so a layout without this entry keeps 230 by
    // 190.
    if (const auto& j = L().doc(); j.contains("levels") && j["levels"].contains("spacing") &&
                                   j["levels"]["spacing"].is_array() &&
                                   j["levels"]["spacing"].size() == 2)
        gap = {j["levels"]["spacing"][0].get<float>(), j["levels"]["spacing"][1].get<float>()};
    Part tile = L().part("LevelTile");
    int perPage = std::max(1, columns * rows);
    for (int n = 1; n <= 40; ++n) {
        // With the default 5 columns and 4 rows, tile 28 has i = 27, which gives page 1, row 1 and
        // column 2, all counted from zero.
        int i = n - 1, pg = i / perPage, r = (i % perPage) / columns, c = i % columns;
        // The grid is centred on its page and rows count downwards. Tile 28 stands at x 1240 + (2
        // - 2) * 230 = 1240 and y (1.5 - 1) * 190 = 95.
        Vec2 at{pg * pageWidth + (c - (columns - 1) * 0.5f) * gap.x,
                ((rows - 1) * 0.5f - r) * gap.y};
        Part p = tile;
        // The place worked out above is counted from the middle, so any anchor or pivot the layout
        // gives the tile is overruled here.
        p.anchor = p.pivot = {0.5f, 0.5f};
        p.position = at;
        // The object's name is the bare level number. LevelToPlay gets no field set below, so on
        // the tile the number stands only in this name and in the button's control.
        RectTransform& rt = menuui::place(s, levels, p, std::to_string(n));
        SceneObject& o = rt.object();
        Text& number = menuui::label(s, o, "Number", "", 72, {0.5f, 0.5f}, {0, 14}, {160, 90});
        (void)number;
        RectTransform& stars = menuui::group(s, o, "Stars", {0.5f, 0}, {0, 14}, {150, 44});
        for (int k = 0; k < 3; ++k) {
            RectTransform& star =
                menuui::group(s, stars.object(), "Star" + std::to_string(k + 1), {0.5f, 0.5f},
                              {(k - 1) * 46.f, k == 1 ? 6.f : 0.f}, {44, 44});
            // Both pictures are built visible in the same place, with Empty on top as the later
            // one. A star therefore looks lit only when its Empty picture is switched off.
            picture(s, star.object(), "Lit", "ui/star-filled", {0.5f, 0.5f}, {}, {44, 44});
            picture(s, star.object(), "Empty", "ui/star-empty", {0.5f, 0.5f}, {}, {44, 44});
        }
        // The teaser hangs on the tile's upper right corner. It is built for every level, so each
        // tile has the same set of children whether a head is shown or not.
        RectTransform& teaser = menuui::group(s, o, "NewEnemy", {1, 1}, {10, 10}, {70, 70});
        menuui::group(s, teaser.object(), "Badge", {0.5f, 0.5f}, {}, {70, 70});
        RectTransform& who = menuui::group(s, teaser.object(), "Enemy", {0.5f, 0.5f}, {}, {70, 70});
        if (const char* head = newEnemyHead(n))
            picture(s, who.object(), "Head", head, {0.5f, 0.5f}, {}, {70, 70});
        o.add<Button>().control = "Level" + std::to_string(n);
        o.add<Buttons>();
        o.add<LevelToPlay>();
        menuui::addPressClips(o.add<ClipPlayer>());
    }
    auto& pages = pageObject.add<LevelPages>();
    pages.view = &view;
    pages.pageWidth = pageWidth;
    // Rounded up, so that a last page which is only partly filled still counts: 20 tiles a page
    // give 59 / 20 = 2 pages, and 15 would give 54 / 15 = 3.
    pages.pageCount = (40 + perPage - 1) / perPage;
    Part labelPart = L().part("LevelPageLabel");
    pages.pageLabel = &menuui::label(s, pageObject, "PageLabel", "", labelPart.font,
                                     labelPart.anchor, labelPart.position, labelPart.size);
    (void)scroll;
}

// ---- the settings window ----------------------------------------------------------

SceneObject& buildSettings(Scene& s, SceneObject& canvas, std::vector<ObjectRef> behind,
                           BusMenu* busMenu, SceneObject*& settingsButtonOut) {
    // Builds the window with its dimmed background, its opening and closing clips and its five
    // buttons. The objects in behind are handed to each button's SettingButtons along with the
    // window and the bus menu.
    SceneObject& window = UiBuilder::stretched(s, canvas, "MenuSettings").object();
    window.tag = "MenuSettings";
    window.add<MenuPage>("Settings", true);
    UiImage& dim = UiBuilder::stretched(s, window, "Dim").object().add<UiImage>();
    // The alpha of 0.6 is also the end of the OPEN clip and the start of win2, so all three have
    // to be changed together.
    dim.color = Color{0.05f, 0.07f, 0.12f, 0.6f};
    dim.object().add<GraphicAlpha>();
    Part panelPart = L().part("SettingsPanel");
    RectTransform& panel = menuui::place(s, window, panelPart, "Window");
    header(s, panel.object(), "SettingsTitle");
    auto& clips = window.add<ClipPlayer>();
    {
        auto open = std::make_shared<AnimationClip>("OPEN", 0.25f);
        // The clips reach their targets through the child names Window and Dim given above. The
        // closing clip starts from the scale and the alpha at which the opening one ends, so there
        // is no jump between them.
        open->curve("Window", P::ScaleX, {{0, 0.85f}, {0.25f, 1}}, I::Smooth);
        open->curve("Window", P::ScaleY, {{0, 0.85f}, {0.25f, 1}}, I::Smooth);
        open->custom("Dim", "alpha", {{0, 0}, {0.25f, 0.6f}});
        clips.addClip(open);
        auto close = std::make_shared<AnimationClip>("win2", 0.3f);
        close->curve("Window", P::ScaleX, {{0, 1}, {0.3f, 0.8f}}, I::Smooth);
        close->curve("Window", P::ScaleY, {{0, 1}, {0.3f, 0.8f}}, I::Smooth);
        close->custom("Dim", "alpha", {{0, 0.6f}, {0.3f, 0}});
        clips.addClip(close);
        clips.setDefaultClip("OPEN");
    }
    // The buttons sit in holders scaled down by the layout's button unit;
    // each button's own scale (58.68001) brings it back to the size above.
    float unit = L().number("buttonScaleUnit", SettingButtons::kButtonScale);
    auto slotted = [&](const std::string& name, const std::string& control) -> Button& {
        // Makes one button in a slot of its own and gives it the same links as the others, so that
        // any of them can act on the window.
        Part p = L().part(name);
        RectTransform& slot =
            menuui::group(s, panel.object(), name + "Slot", p.anchor, p.position, {1, 1});
        slot.setPivot({0.5f, 0.5f});
        // With the default unit the slot is scaled to about 0.017, and 0.017 times 58.68 is 1
        // again. The unit is a divisor, so the layout must not set it to zero.
        slot.setLocalScale(1 / unit);
        Part inner = p;
        // The slot already stands at the layout's position. The button is centred in it with no
        // offset of its own, or the position would count twice.
        inner.anchor = inner.pivot = {0.5f, 0.5f};
        inner.position = {};
        if (inner.sprite.empty() && name == "RestoreButton") inner.sprite = "";
        Button& b = menuui::button(s, slot.object(), inner, control, name);
        b.object().add<Buttons>();
        auto& sb = b.object().add<SettingButtons>();
        sb.Settings = &window;
        sb.collidersToManage = behind;
        sb.busMenu = busMenu;
        return b;
    };
    slotted("SoundButton", "Sound");
    slotted("MusicButton", "Music");
    slotted("VibrationButton", "Vibration");
    // The navigator's backButtons list in buildMenuScene refers to this button by its name.
    slotted("Close", "Close");
    Button& restore = slotted("RestoreButton", "Restore");
    // The caption is made fainter, at 45 percent white. A button built without a Text child is
    // simply left as it is.
    if (auto* t = restore.object().findChild("Text"))
        if (auto* text = t->get<Text>()) text->color = Color{1, 1, 1, 0.45f};
    window.setActive(false);
    // The window goes out through this parameter as well as through the return value: both are the
    // same object.
    settingsButtonOut = &window;
    return window;
}

// ---- the scene ---------------------------------------------------------------------

void buildMenuScene(Scene& s) {
    placeServices(s);
    buildTown(s);
    // buildTown has to run first, as it makes the camera with this tag. The bus and the touch box
    // are hung from it, so the result is used without a test.
    SceneObject* cam = s.findWithTag("MainCamera");
    BusMenu* busMenu = nullptr;
    SceneObject& bus = buildMenuBus(s, *cam, busMenu);
    // The menu bus is touched through its box.
    SceneObject& colliders = s.create("ContainerOfColliders", cam);
    SceneObject& busBox = s.create("BusBox", &colliders);
    // The box is a sibling of the bus and not its child, so it does not sway, and it can be
    // switched off together with its container while the bus stays visible. Both hang from the
    // camera, which is why the bus's local position can be used as it is.
    busBox.transform().setLocalPosition(bus.transform().localPosition() + Vec3{0, 0.4f, 0});
    busBox.add<BoxCollider>(Vec2{2.4f, 1.2f});
    busBox.add<BoxCheck>().BUS = &bus;

    Canvas& canvas = UiBuilder::canvas(s, "MenuUI");
    SceneObject& root = canvas.object();
    float slide = slideSeconds();

    // A veil over the town once the menu has moved on, so the pages read well.
    SceneObject& light = UiBuilder::stretched(s, root, "LightBackground").object();
    {
        auto& image = light.add<UiImage>();
        // It starts fully clear and only the LightOn clip brings it up, to 0.45. As the first
        // child of the canvas it is drawn behind all the pages.
        image.color = Color{0.12f, 0.16f, 0.27f, 0};
        image.raycastTarget = false;
        light.add<GraphicAlpha>();
        auto& clips = light.add<ClipPlayer>();
        clips.playAutomatically = false;
        auto on = std::make_shared<AnimationClip>("LightOn", slide);
        on->custom("", "alpha", {{0, 0}, {slide, 0.45f}});
        clips.addClip(on);
    }

    // The play page.
    RectTransform& main = UiBuilder::stretched(s, root, "MainPage");
    main.object().add<MenuPage>("Main");
    header(s, main.object(), "Title").color = Color::hex("#ffc928ff");
    header(s, main.object(), "Subtitle");
    Button& play = menuButton(s, main.object(), "Play", "Play");
    play.object().tag = "MenuPlay";
    // Only the component is added here. Its links are filled in near the end, since most of the
    // objects it needs do not exist yet.
    auto& playButton = play.object().add<PlayButton>();
    Button& board = menuButton(s, main.object(), "Leaderboard", "Leaderboard");
    board.object().add<LeaderboardButton>().busMenu = busMenu;

    // The mode carousel.
    RectTransform& modes = page(s, root, "ModePage", "Mode", "Modes", {away(), 0});
    {
        auto* clips = modes.object().get<ClipPlayer>();
        // The mode, shop and level pages use the same two clip names, ShopSwipe1 to come in and
        // ShopSwipe2 to leave, so one name works on whichever page is being moved.
        clips->addClip(menuui::slideClip("ShopSwipe1", {0, 0}, slide));
        clips->addClip(menuui::slideClip("ShopSwipe2", {-away(), 0}, slide));
        header(s, modes.object(), "ModeHeader");
        ScrollView& view = carousel(s, modes.object(), "ModeScroll");
        auto& snap = modes.object().add<SnapScrollingModes>();
        // These are the template names from registerDemoTemplates, in the order of the carousel.
        snap.panels = {"ModeCampaign", "ModeDeathmatch"};
        snap.AdditionX = L().number("modes.AdditionX", 760);
        snap.panOffset = static_cast<int>(L().number("modes.panOffset", 60));
        snap.snapSpeed = L().number("modes.snapSpeed", 10);
        snap.scrollRect = &view;
    }

    // The shop carousel.
    RectTransform& shop = page(s, root, "ShopPage", "Shop", "Shop", {away(), 0});
    {
        auto* clips = shop.object().get<ClipPlayer>();
        clips->addClip(menuui::slideClip("ShopSwipe1", {0, 0}, slide));
        clips->addClip(menuui::slideClip("ShopSwipe2", {-away(), 0}, slide));
        // After ShopSwipe2 the shop is parked on the left, and this clip brings it back to the
        // middle. It is also the default, so playing without a name returns to the shop.
        clips->addClip(menuui::slideClip("ShopBack", {0, 0}, slide));
        clips->setDefaultClip("ShopBack");
        header(s, shop.object(), "ShopHeader");
        ScrollView& view = carousel(s, shop.object(), "ShopScroll");
        SceneObject& content = view.content->object();
        content.tag = "CONTENT";
        // The snapping sits on the scrolled content here, while in the mode carousel it sits on
        // the page.
        auto& snap = content.add<SnapScrolling>();
        snap.Models = {"MenuBusModel0", "MenuBusModel1", "MenuBusModel2", "MenuBusModel3",
                       "MenuBusModel4"};
        snap.OrdinaryChest = "ShopOrdinaryChest";
        snap.VipChest = "ShopVipChest";
        snap.busPage = "ShopBusPage";
        // This equals the number of names in Models, so a new bus model means changing both.
        snap.panCount = 5;
        snap.busPageWidth = L().number("shop.busPageWidth", 900);
        snap.panOffset = static_cast<int>(L().number("shop.panOffset", 300));
        snap.AdditionX = L().number("shop.AdditionX", 0);
        snap.snapSpeed = L().number("shop.snapSpeed", 9);
        snap.scaleOffset = L().number("shop.scaleOffset", 1.5f);
        snap.scaleSpeed = L().number("shop.scaleSpeed", 10);
        snap.AdditionScale = L().number("shop.AdditionScale", -0.2f);
        snap.scrollRect = &view;
    }
    buildUpgradePage(s, root);

    // The level tiles; they leave to the right, the way they came.
    RectTransform& levelsPage =
        page(s, root, "LevelPage", "LevelSelection", "LevelSelection", {away(), 0});
    {
        auto* clips = levelsPage.object().get<ClipPlayer>();
        clips->addClip(menuui::slideClip("ShopSwipe1", {0, 0}, slide));
        clips->addClip(menuui::slideClip("ShopSwipe2", {away(), 0}, slide));
        header(s, levelsPage.object(), "LevelHeader");
        buildLevelTiles(s, levelsPage);
    }

    // The coins, shown with the shop.
    Part coinsPart = L().part("MenuCoins");
    RectTransform& coins = menuui::place(s, root, coinsPart);
    {
        SceneObject& o = coins.object();
        o.tag = "MenuCoins";
        if (auto* image = o.get<UiImage>()) image->raycastTarget = false;
        // The hidden place is the shown one moved by the layout's hiddenY. The coins start there
        // and slide straight up or down between the two.
        Vec2 shown = coinsPart.position, hidden = shown + Vec2{0, coinsPart.hiddenY};
        coins.setAnchoredPosition(hidden);
        Part icon = L().part("CoinsIcon");
        picture(s, o, "Icon", icon.sprite.empty() ? "ui/icon-coin" : icon.sprite, icon.anchor,
                icon.position, icon.size);
        Part amount = L().part("CoinsText");
        Text& t = menuui::label(s, o, "Amount", "", amount.font, amount.anchor, amount.position,
                                amount.size);
        t.hAlign = Text::HAlign::Center;
        t.object().get<RectTransform>()->setPivot({0, 0.5f});
        t.object().add<PrefIntText>(keys::Coins);
        o.add<SlideTween>();
        auto& clips = o.add<ClipPlayer>();
        clips.playAutomatically = false;
        clips.addClip(menuui::slideClip("CoinsIn", shown, slide));
        // CoinsSwipe does the same as CoinsIn under a second name, and CoinsSwipe2 takes the coins
        // out again. All three names have to stay for those who play them by name.
        clips.addClip(menuui::slideClip("CoinsSwipe", shown, slide));
        clips.addClip(menuui::slideClip("CoinsSwipe2", hidden, slide));
        clips.setDefaultClip("CoinsIn");
    }

    // The corner buttons: settings always, the way back once the menu has moved on.
    Button& settings = menuButton(s, root, "SettingsButton", "Settings", "SettingsButton");
    {
        // menuui::button must already have put a ClipPlayer on the button, since the result is
        // used here without a test. The same holds for the exit button below.
        auto* clips = settings.object().get<ClipPlayer>();
        auto turn = std::make_shared<AnimationClip>("Turn", slide);
        // The gear makes half a turn in the time the pages take to slide.
        turn->curve("", P::RotationZ, {{0, 0}, {slide, -180}}, I::Smooth);
        clips->addClip(turn);
        clips->setDefaultClip("Turn");
    }
    Part exitPart = L().part("ExitButton");
    Button& exit = menuButton(s, root, "ExitButton", "Exit", "ExitButton");
    exit.object().tag = "ExitButton";
    {
        auto& rt = *exit.object().get<RectTransform>();
        Vec2 shown = exitPart.position, hidden = shown + Vec2{0, exitPart.hiddenY};
        // The button is built at its shown place and then moved out of view; ExitIn, its default
        // clip, slides it in.
        rt.setAnchoredPosition(hidden);
        exit.object().add<SlideTween>();
        exit.object().add<Continue>();
        auto* clips = exit.object().get<ClipPlayer>();
        clips->addClip(menuui::slideClip("ExitIn", shown, slide));
        clips->setDefaultClip("ExitIn");
    }

    SceneObject* window = nullptr;
    // The window is built after the four buttons because it needs references to them, and being
    // later it is drawn over them.
    buildSettings(s, root, {&play.object(), &board.object(), &settings.object(), &exit.object()},
                  busMenu, window);
    auto& sb = settings.object().add<SettingButtons>();
    sb.Settings = window;
    // The same four objects as in the call above. The opening button and the buttons in the window
    // must hold the same list, or what one side switches off the other would not switch on again.
    sb.collidersToManage = {&play.object(), &board.object(), &settings.object(), &exit.object()};
    sb.busMenu = busMenu;

    // By now everything the play button has to move or switch exists, so its links can be set in
    // one go.
    playButton.play = &main.object();
    playButton.lightbackground = &light;
    playButton.Modes = &modes.object();
    playButton.ExitButton = &exit.object();
    playButton.SettingsButton = &settings.object();
    playButton.ContainerOfColliders = &colliders;
    playButton.bus = &bus;
    playButton.busMenu = busMenu;

    // Built after the pages and the settings window, so the chest window is drawn in front of
    // them.
    buildChestWindow(s, root);

    // Keys and the gamepad: a focus to move, press and go back with.
    SceneObject& frame = UiBuilder::stretched(s, root, "FocusFrame").object();
    {
        // The ring is built after the pages and windows, so it is drawn over whatever has the
        // focus. It does not catch the pointer and stays hidden until it is needed.
        auto& image = frame.add<UiImage>();
        image.setSprite("ui/focus-ring");
        image.type = UiImage::Type::Sliced;
        image.raycastTarget = false;
        frame.setActive(false);
    }
    auto& nav = root.add<FocusNavigator>();
    nav.frame = &frame;
    // These are object names: Close is the button of the settings window and ExitButton the one in
    // the corner.
    nav.backButtons = {"Close", "ExitButton"};
    // One FocusControl ties one control to one role. Pressing and going back have two controls
    // each: kFire and kSubmit press, kPause and kAbility3 go back.
    root.add<FocusControl>(std::string(controls::kJoystick), FocusControl::Role::Move);
    root.add<FocusControl>(std::string(controls::kFire), FocusControl::Role::Submit);
    root.add<FocusControl>(std::string(controls::kSubmit), FocusControl::Role::Submit);
    root.add<FocusControl>(std::string(controls::kPause), FocusControl::Role::Back);
    root.add<FocusControl>(std::string(controls::kAbility3), FocusControl::Role::Back);

    buildTent(s);
}

void buildFilmScene(Scene& s) {
    // The film has no menu layout behind it: a dark camera, one caption in the middle and the
    // controller that runs it. The controller is added last, when the camera, the caption and the
    // tent are in place.
    placeServices(s);
    SceneObject& cam = s.create("Camera");
    cam.tag = "MainCamera";
    cam.add<Camera>().background = Color::hex("#1b1640ff");
    Canvas& canvas = UiBuilder::canvas(s, "FilmUI");
    menuui::label(s, canvas.object(), "Caption", "ONE MORNING AT SCHOOL...", 64, {0.5f, 0.5f}, {},
                  {1400, 120});
    TentSettings dark;
    // Of the three scenes here only the film turns this off, so its tent does not open by itself
    // at the start.
    dark.openOnStart = false;
    buildTent(s, dark);
    s.create("Film").add<FilmController>();
}

void buildIntroScene(Scene& s) {
    // The same frame as the film but without a canvas, and with the tent left at its usual
    // settings.
    placeServices(s);
    SceneObject& cam = s.create("Camera");
    cam.tag = "MainCamera";
    cam.add<Camera>().background = Color::hex("#1b1640ff");
    buildTent(s);
    s.create("Intro").add<IntroController>();
}

}  // namespace

// Only stores the build functions under their names; a scene is built when it is loaded. The
// templates have to be known by then, because the menu's carousels and demos ask for them by name.
void registerMenuScene(Engine& engine) {
    registerDemoTemplates(engine);
    registerShopTemplates(engine);
    engine.scenes().add("Menu", buildMenuScene);
    engine.scenes().add("Film", buildFilmScene);
    engine.scenes().add("Intro", buildIntroScene);
}

}  // namespace pb
