#include "content/scenes/BattleScene.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "abilities/sputnikCount.h"
#include "bus/BusJoystick.h"
#include "bus/BusManager.h"
#include "bus/FireButton.h"
#include "bus/Player.h"
#include "content/Services.h"
#include "content/scenes/PauseTab.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/SchoolTemplates.h"
#include "levels/ContinueButton.h"
#include "levels/DeathmatchLevelController.h"
#include "levels/LevelOrganizer.h"
#include "levels/campaignLevelController.h"
#include "menus/SettingsInGame.h"
#include "platform/device/Paths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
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
#include "scenery/ParallaxLayer.h"
#include "scenery/SoundLoadingIndicator.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

// Where the world is: the ground line and the three schools.
constexpr float kGroundY = -5;
int layerOf(const char* name) {
    auto* world = PhysicsWorld::current();
    return world ? world->layers().find(name) : -1;
}

// Far layers slide with the camera so the town seems deep.
void addParallax(SceneObject& background) {
    static const std::map<std::string, Vec2> factors = {{"Sky", {1, 1}},
                                                        {"Stars", {0.9f, 0.9f}},
                                                        {"Moon", {0.9f, 0.9f}},
                                                        {"Clouds", {0.8f, 0.5f}},
                                                        {"Bats", {0.7f, 0.4f}},
                                                        {"FarTownRow", {0.5f, 0.15f}},
                                                        {"FarHills", {0.5f, 0.15f}},
                                                        {"NearHills", {0.3f, 0.08f}}};
    for (SceneObject* group : background.children()) {
        auto f = factors.find(group->name);
        if (f != factors.end()) group->add<ParallaxLayer>().factor = f->second;
    }
}

PlayerController::BackGround buildBackground(Scene& s, const char* layoutName) {
    PlayerController::BackGround bg;
    const Layout* layout = Layout::shared(layoutName);
    if (!layout) return bg;
    SceneObject& root = layout->build(s, nullptr);
    SceneObject* back = root.findChild("Background");
    SceneObject* terrain = root.findChild("Terrain");
    if (back) addParallax(*back);
    // Blood that lands on the street and the ground stays for the battle.
    if (back) DestructibleSprite::makeDestructibleUnder(*back, {"Road"});
    if (terrain)
        DestructibleSprite::makeDestructibleUnder(*terrain, {"Groundline", "GroundDetail"});
    if (terrain) {
        // The ground line the weapons look for under an explosion: its name
        // holds "line". It spans the whole field with its top at the ground.
        SceneObject& ground = s.create("GroundlineBody", terrain);
        ground.transform().setPosition({-2.5f, kGroundY - 1, 0});
        ground.setLayer(std::max(0, layerOf("Scenery")));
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
void buildBounds(Scene& s) {
    int layer = layerOf("Bounds");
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

std::map<std::string, UiPart> loadBattleUi() {
    std::map<std::string, UiPart> parts;
    auto path = assetPath("data/layouts/battle-ui.json");
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || doc.is_discarded() || !doc.contains("parts")) {
        Log::error("Cannot read the battle UI layout " + path);
        return parts;
    }
    auto v2 = [](const nlohmann::json& j, const char* key, Vec2 d) {
        return j.contains(key) && j[key].is_array() && j[key].size() == 2
                   ? Vec2{j[key][0].get<float>(), j[key][1].get<float>()}
                   : d;
    };
    for (const auto& j : doc["parts"]) {
        UiPart p;
        p.name = j.value("name", "");
        p.sprite = j.value("sprite", "");
        p.anchor = v2(j, "anchor", {0.5f, 0.5f});
        p.position = {j.value("x", 0.f), j.value("y", 0.f)};
        p.size = v2(j, "size", {100, 100});
        p.pivot = v2(j, "pivot", {0.5f, 0.5f});
        p.scale = {j.value("sx", 1.f), j.value("sy", 1.f)};
        p.alpha = j.value("alpha", 1.f);
        p.active = j.value("active", true);
        parts[p.name] = p;
    }
    return parts;
}

// One placed picture of the battle UI, by its name in the layout.
RectTransform& place(Scene& s, SceneObject& parent, const std::map<std::string, UiPart>& parts,
                     const std::string& name) {
    auto it = parts.find(name);
    UiPart p = it != parts.end() ? it->second : UiPart{name, "", {0.5f, 0.5f}, {}, {100, 100}};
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

void buildBattleScene(Scene& s) {
    placeServices(s);

    SceneObject& busHolder = s.create("BusManager");
    busHolder.tag = "BusManager";
    busHolder.add<BusManager>().playerBuses = {"Bus0", "Bus1", "Bus2", "Bus3", "Bus4"};

    PlayerController::BackGround backgrounds[3] = {buildBackground(s, "background-city"),
                                                   buildBackground(s, "background-countryside"),
                                                   buildBackground(s, "background-night")};
    buildSchools(s);
    buildBounds(s);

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
    SceneObject& confetti = buildConfetti(s, &rig);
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
    dm.add<DeathmatchLevelController>();
    dm.setActive(false);

    // ---- the battle UI ----
    static const std::map<std::string, UiPart> ui = loadBattleUi();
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
    for (const char* name : {"Ability1", "Ability1Cooldown", "Ability2", "Ability2Cooldown",
                             "Ability3", "Ability3Cooldown"})
        place(s, items.object(), ui, name);
    RectTransform& sputnikButton = place(s, items.object(), ui, "SputnikButton");

    for (const char* name : {"BusBarBack", "BusBarFill", "BusBarFrame", "BusHeart"})
        place(s, h, ui, name);
    if (SceneObject* fill = h.findChild("BusBarFill")) {
        fill->tag = "HP";
        auto* image = fill->get<UiImage>();
        image->type = UiImage::Type::Filled;
        image->fillMethod = UiImage::FillMethod::Horizontal;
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

    SceneObject& second = group(s, h, "Secondchance").object();
    second.tag = "Secondchance";
    group(s, second, "Panel").object().setActive(false);

    // Under the top row: the bottom edge holds the controls.
    Text& tuning = label(s, h, "SoundLoading", {0.5f, 1}, {0, -100}, {900, 40}, 24);
    tuning.hAlign = Text::HAlign::Center;
    tuning.object().add<SoundLoadingIndicator>().text = &tuning;

    SceneObject& results = group(s, h, "Results").object();
    results.tag = "ContinueButton";
    results.add<ContinueButton>();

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

void registerBattleScene(Engine& engine) {
    registerEffectTemplates(engine);
    engine.scenes().add("Scene", buildBattleScene);
}

}  // namespace pb
