#include "content/scenes/BattleScene.h"

#include <map>
#include <memory>
#include <optional>

#include "abilities/sputnikCount.h"
#include "bus/BusJoystick.h"
#include "bus/BusManager.h"
#include "bus/FireButton.h"
#include "bus/Player.h"
#include "content/ContentKit.h"
#include "content/Controls.h"
#include "content/DeathmatchData.h"
#include "content/Services.h"
#include "content/Tuning.h"
#include "content/scenes/BattleResultsUi.h"
#include "content/scenes/DeathmatchHolder.h"
#include "content/scenes/PauseTab.h"
#include "content/scenes/RushScene.h"
#include "content/scenes/TownParallax.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/EnergyTemplates.h"
#include "content/templates/SchoolTemplates.h"
#include "levels/LevelOrganizer.h"
#include "levels/campaignLevelController.h"
#include "menus/SettingsInGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/DestructibleSprite.h"
#include "platform/render/Layout.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "scenery/FireworkShow.h"
#include "scenery/SoundLoadingIndicator.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

// Where the world is: the ground line and the three schools.
constexpr float kGroundY = -5;

PlayerController::BackGround buildBackground(Scene& s, ContentKit& kit, const char* layoutName) {
    PlayerController::BackGround bg;
    const Layout* layout = Layout::shared(layoutName);
    if (!layout) return bg;
    SceneObject& root = layout->build(s, nullptr);
    SceneObject* back = layoutPart(root, "Background", layoutName, "no sky");
    SceneObject* terrain = layoutPart(root, "Terrain", layoutName, "no ground");
    addTownParallax(root);
    // Blood that lands on the street and the ground stays for the battle.
    if (back) DestructibleSprite::makeDestructibleUnder(*back, {"Road"});
    if (terrain)
        DestructibleSprite::makeDestructibleUnder(*terrain, {"Groundline", "GroundDetail"});
    if (terrain) {
        // The ground line the weapons look for under an explosion: its name
        // holds "line". It spans the whole field with its top at the ground.
        SceneObject& ground = s.create("GroundlineBody", terrain);
        ground.transform().setPosition({-2.5f, kGroundY - 1, 0});
        ground.setLayer(kit.layer("Scenery"));
        ground.add<BoxCollider>(Vec2{47, 2});
    }
    bg.backGround = back;
    bg.terrain = terrain;
    return bg;
}

// The underside of the sky's ceiling, which the canopy meets. The bus hangs
// about 2.8 below the canopy's top, so it climbs no higher than y = 2.3:
// under the top row of the battle screen, and below the height from which
// the camera would follow it up and lose the street.
constexpr float kCeilingY = 5.1f;

// The sky's edges keep the bus in the field.
void buildBounds(Scene& s, ContentKit& kit) {
    int layer = kit.layer("Bounds");
    SceneObject& bounds = s.create("Bounds");
    struct Wall {
        const char* name;
        Vec2 centre, size;
    };
    for (const Wall& w :
         {Wall{"Ceiling", {-2.5f, kCeilingY + 0.5f}, {50, 1}},
          Wall{"WallLeft", {-21.5f, 3}, {1, 30}}, Wall{"WallRight", {16.5f, 3}, {1, 30}}}) {
        SceneObject& o = s.create(w.name, &bounds);
        o.transform().setPosition({w.centre.x, w.centre.y, 0});
        if (layer >= 0) o.setLayer(layer);
        o.add<BoxCollider>(w.size);
    }
}

struct UiPart {
    std::string name, sprite;
    Vec2 anchor, position, size, pivot{0.5f, 0.5f}, scale{1, 1};
    float alpha = 1;
    bool active = true;
};

// The placed pictures of the battle UI by name, and the file they came from,
// which names a missing one.
struct BattleUi {
    Tuning file;
    std::map<std::string, UiPart> parts;
};

BattleUi loadBattleUi() {
    using R = Tuning::Range;
    constexpr R kFraction{-10, 10}, kPixels{-10000, 10000}, kSize{0, 10000}, kScale{-100, 100};
    BattleUi ui;
    ui.file = Tuning::read("data/layouts/battle-ui.json");
    for (const Tuning& j : ui.file.at("parts").required("no pictures").elements()) {
        UiPart p;
        p.name = j.text("name", "");
        p.sprite = j.text("sprite", "");
        p.anchor = j.vec2("anchor", {0.5f, 0.5f}, kFraction);
        p.position = {j.number("x", 0.f, kPixels), j.number("y", 0.f, kPixels)};
        p.size = j.vec2("size", {100, 100}, kSize);
        p.pivot = j.vec2("pivot", {0.5f, 0.5f}, kFraction);
        p.scale = {j.number("sx", 1.f, kScale), j.number("sy", 1.f, kScale)};
        p.alpha = j.number("alpha", 1.f, {0, 1});
        p.active = j.flag("active", true);
        ui.parts[p.name] = p;
    }
    return ui;
}

// One placed picture of the battle UI, by its name in the layout. One that
// the layout lacks is a line and an empty element of the default size.
RectTransform& place(Scene& s, SceneObject& parent, const BattleUi& ui, const std::string& name) {
    auto it = ui.parts.find(name);
    if (it == ui.parts.end() && ui.file.present())
        Tuning::report(ui.file.file(), "parts", "has no element \"" + name + "\"", "an empty one");
    UiPart p = it != ui.parts.end() ? it->second : UiPart{name, "", {0.5f, 0.5f}, {}, {100, 100}};
    SceneObject& o = s.create(p.name, &parent);
    auto& rt = o.add<RectTransform>();
    rt.setAnchor(p.anchor);
    rt.setPivot(p.pivot);
    rt.setSizeDelta(p.size);
    rt.setAnchoredPosition(p.position);
    rt.setLocalScale(p.scale);
    if (!p.sprite.empty()) {
        auto& image = o.add<UiImage>();
        image.setSprite(p.sprite);
        image.color = image.color.withAlpha(p.alpha);
    }
    if (!p.active) o.setActive(false);
    return rt;
}

RectTransform& group(Scene& s, SceneObject& parent, const char* name) {
    return UiBuilder::stretched(s, parent, name);
}

Text& label(Scene& s, SceneObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
            float fontSize) {
    Text& t = UiBuilder::text(s, parent, name, "", fontSize, anchor, position, size);
    t.face = Text::Face::Bold;
    t.effect = Text::Effect::Outline;
    t.effectColor = Color::hex("#1f2a44ff");
    t.vAlign = Text::VAlign::Middle;
    return t;
}

void buildBattleScene(Scene& s, ContentKit& kit, SchoolKit& schoolKit, const BattleUi& ui,
                      const DeathmatchData& deathmatch, const EnergyTuning& energyTuning) {
    placeServices(s);

    SceneObject& busHolder = s.create("BusManager");
    busHolder.tag = "BusManager";
    busHolder.add<BusManager>().playerBuses = {"Bus0", "Bus1", "Bus2", "Bus3", "Bus4"};

    PlayerController::BackGround backgrounds[3] = {
        buildBackground(s, kit, "background-city"),
        buildBackground(s, kit, "background-countryside"),
        buildBackground(s, kit, "background-night")};
    buildSchools(s, schoolKit);
    buildBounds(s, kit);
    buildSputnikPlaces(s, energyTuning);

    // The camera rig follows the bus; the camera under it flies the bus.
    SceneObject& rig = s.create("CameraRig");
    rig.tag = "cameraFollow";
    rig.transform().setPosition({-2.3f, 0.5f, 0});
    auto& follow = rig.add<CameraFollow>();
    SceneObject& camObject = s.create("Camera", &rig);
    camObject.tag = "MainCamera";
    camObject.add<Camera>().background = Color::hex("#8fd3ffff");
    auto& cameraClips = camObject.add<ClipPlayer>();
    {
        // A small nod of the camera as the battle is won.
        auto nod = std::make_shared<AnimationClip>("WinNod", 0.8f, false);
        nod->curve("", AnimationClip::Property::PositionY, {{0, 0}, {0.3f, 0.35f}, {0.8f, 0}},
                   AnimationClip::Interpolation::Smooth);
        cameraClips.addClip(nod);
        cameraClips.playAutomatically = false;
    }
    Player& player = camObject.add<Player>();
    follow.cam = &camObject;
    // Below this height the camera keeps the street in view; the ceiling
    // keeps the bus below it, so the camera never follows it up.
    follow.y = 3;
    follow.secondsAfterDeath = 3;
    SceneObject& confetti = buildConfetti(s, &rig, kit);
    confetti.transform().setLocalPosition({0, 5.5f, 0});
    s.create("Fireworks", &confetti).add<FireworkShow>();
    confetti.setActive(false);
    follow.Conf1 = &confetti;

    SceneObject& playerHolder = s.create("PLAYER");
    playerHolder.tag = "PLAYER";
    playerHolder.transform().setPosition({-2.3f, 1.3f, 0});

    // The controllers of the two modes; the set-up switches one on.
    SceneObject& rush = s.create("RUSHController");
    rush.tag = "rushController";
    auto& organizer = rush.add<LevelOrganizer>();
    {
        // Enemies enter at the two edges of the field, on the street, and walk
        // in towards the block of schools.
        auto& campaign = rush.add<campaignLevelController>();
        for (int kind = 0; kind < LevelOrganizer::LevelInfo::All; ++kind)
            campaign.enemies.emplace_back(LevelOrganizer::LevelInfo::nameOf(kind));
        SceneObject& left = s.create("LeftPoint", &rush);
        left.transform().setPosition({-20.7f, -4.4f, 0});
        SceneObject& right = s.create("RightPoint", &rush);
        right.transform().setPosition({15.8f, -4.4f, 0});
        campaign.leftPoint = &left;
        campaign.rightPoint = &right;
        campaign.schoolsLeftEdge = -9.4f;
        campaign.schoolsRightEdge = 4.6f;
        campaign.lengthOfLevelName = "ProgressFill";
    }
    rush.setActive(false);
    SceneObject& dm = s.create("DMController");
    buildDeathmatchHolder(s, dm, deathmatch);
    dm.setActive(false);

    // ---- the battle UI ----
    Canvas& hud = UiBuilder::canvas(s, "BattleUI");
    SceneObject& h = hud.object();

    RectTransform& pad = place(s, h, ui, "Joystick");
    // First child: a hint ring shown until the joystick is first switched on
    // again; the handle is found by its name.
    SceneObject& hint = s.create("Hint", &pad.object());
    hint.add<RectTransform>().stretchToParent();
    RectTransform& handle = place(s, pad.object(), ui, "JoystickHandle");
    handle.object().name = "Handle";
    handle.setAnchor({0.5f, 0.5f});
    handle.setAnchoredPosition({0, 0});
    auto& stick = pad.object().add<BusJoystick>();
    stick.handleRange = 0.6f;
    stick.deadZone = 0.08f;
    player.joystick = &stick;

    RectTransform& fire = place(s, h, ui, "FireButton");
    fire.object().add<Button>().control = "Fire";
    fire.object().add<FireButton>();

    RectTransform& items = group(s, h, "TabItems");
    // The ability buttons carry their slot digit in their names.
    SceneObject* abilityButtons[3];
    for (int slot = 0; slot < 3; ++slot) {
        SceneObject& b =
            place(s, items.object(), ui, "ItemAbility" + std::to_string(slot)).object();
        b.add<Button>().control = std::string(slot == 0   ? controls::kAbility1
                                              : slot == 1 ? controls::kAbility2
                                                          : controls::kAbility3);
        abilityButtons[slot] = &b;
    }
    RectTransform& sputnikButton = place(s, items.object(), ui, "SputnikButton");
    sputnikButton.object().add<Button>().control = std::string(controls::kSputnik);

    for (const char* name : {"BusBarBack", "BusBarFill", "BusBarFrame", "BusHeart"})
        place(s, h, ui, name);
    if (SceneObject* fill = h.findChild("BusBarFill")) {
        fill->tag = "HP";
        if (auto* image = fill->get<UiImage>()) {
            image->type = UiImage::Type::Filled;
            image->fillMethod = UiImage::FillMethod::Horizontal;
        }
    }
    // The number sits on the bar itself, so the top row stays one thin band.
    Text& busHp = label(s, h, "BusHPText", {0, 1}, {84, -33}, {340, 46}, 26);
    busHp.hAlign = Text::HAlign::Center;
    busHp.object().tag = "BusHP";

    place(s, h, ui, "ProgressBack");
    // The wave markers ride on the fill's track: the level organizer shows
    // those of the level's waves, each where its wave starts.
    SceneObject& track = place(s, h, ui, "ProgressFill").object();
    organizer.flagManager.First = place(s, track, ui, "ProgressWave1").object();
    organizer.flagManager.Middle = place(s, track, ui, "ProgressWave2").object();
    organizer.flagManager.Last = place(s, track, ui, "ProgressWave3").object();
    buildDeathmatchHud(s, h, dm);

    RectTransform& energy = group(s, h, "EnergyCounter");
    {
        // Child 0 flashes with particles, child 1 pulses with its animator.
        s.create("Flash", &energy.object());
        s.create("Pulse", &energy.object());
        // The pill goes with the counter: deathmatch hides them together.
        place(s, energy.object(), ui, "EnergyBack");
        place(s, energy.object(), ui, "EnergyIcon");
        // Centred in the pill, right of the icon.
        Text& count = label(s, energy.object(), "Count", {1, 1}, {-212, -30}, {110, 52}, 30);
        count.wrap = false;
        count.hAlign = Text::HAlign::Center;
        auto& counter = energy.object().add<sputnikCount>();
        counter.TEXT = &count;
        fitEnergyCounter(s, energy.object());
        fitSputnikButton(s, sputnikButton.object(), energy.object(), energyTuning);
        for (int slot = 0; slot < 3; ++slot)
            fitAbilityButton(s, *abilityButtons[slot], slot, energy.object(), energyTuning);
    }

    RectTransform& missions = place(s, h, ui, "MissionsButton");
    RectTransform& pause = place(s, h, ui, "PauseButton");
    // The settings component tells the pause buttons apart by their names.
    pause.object().name = "SettingsButton";
    pause.object().add<Button>().control = "Pause";
    auto& settings = pause.object().add<SettingsInGame>();

    for (const char* name : {"IndicatorLeft", "IndicatorRight"})
        place(s, h, ui, name).object().setActive(false);

    SceneObject& tutorial = group(s, h, "TutorialWindow").object();
    SceneObject& tutor1 = group(s, tutorial, "HowToPlay").object();
    place(s, tutor1, ui, "TutorialRing").object().setActive(true);
    place(s, tutor1, ui, "TutorialHand").object().setActive(true);
    SceneObject& tutor2 = group(s, tutorial, "NewChallange").object();
    tutorial.setActive(false);

    // Under the top row: the bottom edge holds the controls.
    Text& tuning = label(s, h, "SoundLoading", {0.5f, 1}, {0, -100}, {900, 40}, 24);
    tuning.hAlign = Text::HAlign::Center;
    tuning.object().add<SoundLoadingIndicator>().text = &tuning;

    // The end of the battle: the results and, over everything, the offer of
    // a second chance.
    buildResultsScreen(s, h, {&pad.object(), &fire.object()});
    buildSecondChancePanel(s, h, {&pause.object(), &items.object(), &missions.object()});

    buildPauseTab(s, h, settings, &fire.object(),
                  {&pause.object(), &missions.object(), &sputnikButton.object()});

    buildTent(s);

    // Last: the set-up reads everything above as it is created.
    SceneObject& controller = s.create("PlayerController");
    auto& pc = controller.add<PlayerController>();
    pc.player = &playerHolder;
    pc.TutorialWindow = &tutorial;
    pc.tutor1 = &tutor1;
    pc.tutor2 = &tutor2;
    pc.tabItems = &items.object();
    pc.itemSputnik = &sputnikButton.object();
    pc.countOfSputnik = &energy.object();
    pc.missionsButton = &missions.object();
    pc.DMController = &dm;
    pc.RUSHController = &rush;
    for (int i = 0; i < 3; ++i)
        pc.backgrounds[static_cast<size_t>(i)] = backgrounds[i];
}

}  // namespace

void registerBattleScene(Engine& engine, const std::shared_ptr<ContentKit>& kit) {
    registerEffectTemplates(engine, kit);
    registerStarPanelTemplates(engine);
    std::shared_ptr<SchoolKit> schools = registerSchoolTemplates(engine, kit);
    std::shared_ptr<const EnergyTuning> energy = registerEnergyTemplates(engine, kit);
    auto ui = std::make_shared<const BattleUi>(loadBattleUi());
    auto dm = std::make_shared<const DeathmatchData>(readDeathmatchData());
    engine.scenes().add("Scene", [kit, schools, ui, dm, energy](Scene& s) {
        buildBattleScene(s, *kit, *schools, *ui, *dm, *energy);
    });
    // The same battle with the rush spawner in place of the modes' controllers.
    auto rush = std::make_shared<const RushData>(readRushData());
    engine.scenes().add("Rush", [kit, schools, ui, dm, rush, energy](Scene& s) {
        buildBattleScene(s, *kit, *schools, *ui, *dm, *energy);
        addRushSpawner(s, *rush);
    });
}

}  // namespace pb
