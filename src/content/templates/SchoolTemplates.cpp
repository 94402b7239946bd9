#include "content/templates/SchoolTemplates.h"

#include "content/ParticleKit.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levels/ChildrenSpawner.h"
#include "levels/DefectManager.h"
#include "levels/School.h"
#include "platform/device/Paths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/DestructibleSprite.h"
#include "platform/render/Layout.h"
#include "platform/render/Particles.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "scenery/cirScript.h"

namespace pb {
namespace {

using fx::burst;
using fx::emitter;
using fx::fadeOut;

using Settings = ParticleSettings;
using P = AnimationClip::Property;

constexpr const char* kCollapse = "SchoolCollapse";
constexpr const char* kRepair = "SchoolRepair";
constexpr const char* kReviveBlood = "SchoolReviveBlood";

Color hex(const char* h) {
    return Color::hex(h);
}

// ---- tuning ---------------------------------------------------------------------

struct Tuning {
    struct Place {
        std::string name, layout;
        float x = 0;
    };
    float groundY = -5;
    std::vector<Place> schools;
    std::string layer = "Scenery";
    std::string blockLayer = "IgnorePlayerAndEnemyAndBomb";
    float blockMass = 0.4f, blockFriction = 0.7f, blockBounciness = 0.2f;
    float blockAngularDamping = 0.8f, blockShrink = 0.85f;
    DefectManager::Range pushX{0.5f, 1.6f}, pushY{0.8f, 2.2f}, spin{120, 360};
    std::map<std::string, Vec2> blockPixels;
    std::vector<std::pair<std::string, float>> cracks;
    std::string kidTemplate = "SchoolKid";
    float kidScale = 2.3f;
    int kidOrder = 9;
    float kidFrame = 0.1f;
    float upperLaneY = -0.3f, lowerLaneY = -0.62f;
};

DefectManager::Range rangeOf(const nlohmann::json& j, const char* key, DefectManager::Range d) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2) return d;
    return {j[key][0].get<float>(), j[key][1].get<float>()};
}

const Tuning& tuning() {
    static const Tuning loaded = [] {
        Tuning t;
        std::string path = assetPath("data/schools.json");
        std::ifstream in(path);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!in || j.is_discarded() || !j.is_object()) {
            Log::error("Cannot read the school tuning " + path);
            t.schools = {{"Left", "school-left", -7.5f},
                         {"Center", "school-center", -2.3f},
                         {"Right", "school-right", 3.0f}};
            return t;
        }
        t.groundY = j.value("groundY", t.groundY);
        for (const auto& s : j.value("schools", nlohmann::json::array()))
            t.schools.push_back({s.value("name", ""), s.value("layout", ""), s.value("x", 0.f)});
        t.layer = j.value("physicsLayer", t.layer);
        if (auto b = j.value("blocks", nlohmann::json::object()); b.is_object()) {
            t.blockLayer = b.value("layer", t.blockLayer);
            t.blockMass = b.value("mass", t.blockMass);
            t.blockFriction = b.value("friction", t.blockFriction);
            t.blockBounciness = b.value("bounciness", t.blockBounciness);
            t.blockAngularDamping = b.value("angularDamping", t.blockAngularDamping);
            t.blockShrink = b.value("colliderShrink", t.blockShrink);
            t.pushX = rangeOf(b, "pushX", t.pushX);
            t.pushY = rangeOf(b, "pushY", t.pushY);
            t.spin = rangeOf(b, "spin", t.spin);
            const nlohmann::json pixels = b.value("pixels", nlohmann::json::object());
            for (const auto& [name, px] : pixels.items())
                if (px.is_array() && px.size() == 2)
                    t.blockPixels[name] = {px[0].get<float>(), px[1].get<float>()};
        }
        for (const auto& c : j.value("cracks", nlohmann::json::array()))
            t.cracks.emplace_back(c.value("name", ""), c.value("atHealth", 0.f));
        if (auto k = j.value("children", nlohmann::json::object()); k.is_object()) {
            t.kidTemplate = k.value("template", t.kidTemplate);
            t.kidScale = k.value("figureScale", t.kidScale);
            t.kidOrder = k.value("order", t.kidOrder);
            t.kidFrame = k.value("frameSeconds", t.kidFrame);
            t.upperLaneY = k.value("upperLaneY", t.upperLaneY);
            t.lowerLaneY = k.value("lowerLaneY", t.lowerLaneY);
        }
        return t;
    }();
    return loaded;
}

// The layout's top-level "size": the building's footprint for its collider.
Vec2 layoutSize(const std::string& layout) {
    std::ifstream in(assetPath("data/layouts/" + layout + ".json"));
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.contains("size") || !j["size"].is_array() ||
        j["size"].size() != 2) {
        Log::error("The school layout " + layout + " gives no size");
        return {4, 4.5f};
    }
    return {j["size"][0].get<float>(), j["size"][1].get<float>()};
}

int layerOf(const std::string& name) {
    auto* world = PhysicsWorld::current();
    int layer = world ? world->layers().find(name) : -1;
    return layer < 0 ? 0 : layer;
}

// "Window3" but not "WindowSmash1": the prefix and then digits only.
bool numbered(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// ---- a fire at one anchor: glow, flames, smoke and embers ----------------------

void buildFire(Scene& s, SceneObject& anchor) {
    Settings glow;
    glow.sprite = "effects/glow";
    glow.blend = Renderer::Blend::Additive;
    glow.rateOverTime = 5;
    glow.startLifetime = {0.5f, 0.9f};
    glow.startSpeed = {0, 0.1f};
    glow.startSize = {1.1f, 1.6f};
    glow.startColor = {hex("#ff9a3c66"), hex("#ffce5c55")};
    glow.colorOverLifetime = {{{0, Color::white().withAlpha(0)},
                               {0.4f, Color::white()},
                               {1, Color::white().withAlpha(0)}}};
    glow.shape = Settings::Shape::Point;
    glow.maxParticles = 12;
    emitter(s, anchor, "Glow", glow, "School", 11).transform().setLocalPosition({0, 0.3f, 0});

    Settings smoke;
    smoke.sprite = "effects/puff";
    smoke.rateOverTime = 5;
    smoke.startLifetime = {2.2f, 3.2f};
    smoke.startSpeed = {0.6f, 1.0f};
    smoke.startSize = {0.45f, 0.7f};
    smoke.startRotation = {0, 360};
    smoke.angularVelocity = {-40, 40};
    smoke.startColor = {hex("#4d4642ff"), hex("#2e2a28ff")};
    smoke.colorOverLifetime = {{{0, Color::white().withAlpha(0)},
                                {0.15f, Color::white().withAlpha(0.8f)},
                                {1, Color::white().withAlpha(0)}}};
    smoke.sizeOverLifetime = {{{0, 0.6f}, {1, 2.4f}}};
    smoke.gravity = {0.25f, 0.15f};
    smoke.drag = 0.3f;
    smoke.shape = Settings::Shape::Cone;
    smoke.angle = 10;
    smoke.radius = 0.2f;
    smoke.space = Settings::Space::World;
    smoke.maxParticles = 24;
    emitter(s, anchor, "Smoke", smoke, "School", 12).transform().setLocalPosition({0, 0.6f, 0});

    Settings flame;
    flame.sprite = "effects/flame";
    flame.rateOverTime = 22;
    flame.startLifetime = {0.45f, 0.85f};
    flame.startSpeed = {0.5f, 1.2f};
    flame.startSize = {0.55f, 0.95f};
    flame.startRotation = {-12, 12};
    flame.angularVelocity = {-25, 25};
    flame.colorOverLifetime = {
        {{0, hex("#fff3c0ff")}, {0.45f, hex("#ffc070ff")}, {1, hex("#ff5a2000")}}};
    flame.sizeOverLifetime = {{{0, 0.5f}, {0.25f, 1.f}, {1, 0.25f}}};
    flame.shape = Settings::Shape::Cone;
    flame.angle = 12;
    flame.radius = 0.3f;
    flame.maxParticles = 30;
    emitter(s, anchor, "Flame", flame, "School", 13);

    Settings embers;
    embers.sprite = "effects/spark";
    embers.blend = Renderer::Blend::Additive;
    embers.rateOverTime = 3;
    embers.startLifetime = {0.8f, 1.4f};
    embers.startSpeed = {0.8f, 1.6f};
    embers.startSize = {0.07f, 0.13f};
    embers.startColor = {hex("#ffd27aff"), hex("#ff8a3dff")};
    embers.colorOverLifetime = {{{0, Color::white()}, {1, Color::white().withAlpha(0)}}};
    embers.gravity = {0.15f, 0.4f};
    embers.shape = Settings::Shape::Cone;
    embers.angle = 30;
    embers.radius = 0.25f;
    embers.space = Settings::Space::World;
    embers.maxParticles = 10;
    emitter(s, anchor, "Embers", embers, "School", 14);
}

// ---- window scenes: flickering lights and people waving for help ----------------

ClipRef lightClip(const char* name) {
    static std::map<std::string, ClipRef> made;
    auto it = made.find(name);
    if (it != made.end()) return it->second;
    std::shared_ptr<AnimationClip> c;
    if (std::string(name) == "light1") {
        // A steady lamp that stutters now and then.
        c = std::make_shared<AnimationClip>(name, 3.4f, true);
        c->curve(
            "", P::Alpha,
            {{0, 1}, {2.2f, 1}, {2.25f, 0.35f}, {2.32f, 1}, {2.45f, 0.5f}, {2.5f, 1}, {3.4f, 1}},
            AnimationClip::Interpolation::Step);
    } else {
        // A tired tube: its glow swaps and dips in an uneven beat.
        c = std::make_shared<AnimationClip>(name, 2.6f, true);
        c->sprites("", {{0, "schools/light2"},
                        {0.9f, "schools/light1"},
                        {1.0f, "schools/light2"},
                        {1.9f, "schools/light1"},
                        {1.96f, "schools/light2"}});
        c->curve("", P::Alpha, {{0, 0.9f}, {0.6f, 1}, {1.3f, 0.75f}, {2.0f, 1}, {2.6f, 0.9f}},
                 AnimationClip::Interpolation::Smooth);
    }
    made.emplace(name, c);
    return c;
}

ClipRef sosClip() {
    static ClipRef clip = [] {
        auto c = std::make_shared<AnimationClip>("SOS", 0.6f, true);
        c->sprites("", {{0, "schools/sos-1"}, {0.3f, "schools/sos-2"}});
        c->curve("", P::RotationZ, {{0, -4}, {0.3f, 4}, {0.6f, -4}},
                 AnimationClip::Interpolation::Smooth);
        return ClipRef(c);
    }();
    return clip;
}

void dressWindowScene(SceneObject& scene) {
    for (SceneObject* part : scene.children()) {
        if (part->name == "Light") {
            auto& clips = part->add<ClipPlayer>();
            clips.addClip(lightClip("light1"));
            clips.addClip(lightClip("light2"));
            clips.playAutomatically = false;
        } else if (part->name == "SOS") {
            auto& clips = part->add<ClipPlayer>();
            clips.addClip(sosClip());
        }
    }
}

void hideSprites(SceneObject* o) {
    if (!o) return;
    for (SpriteRenderer* sr : o->getAllInChildren<SpriteRenderer>(true))
        sr->setEnabled(false);
}

// ---- falling blocks ------------------------------------------------------------

void makeBlockFall(SceneObject& block, const Tuning& t, int layer) {
    auto* sprite = block.get<SpriteRenderer>();
    if (!sprite) return;
    auto px = t.blockPixels.find(sprite->spriteName());
    Vec2 size = px != t.blockPixels.end() ? px->second * (1.f / Sprite::kPixelsPerUnit)
                                          : Vec2{0.35f, 0.25f};
    block.setLayer(layer);
    auto& body = block.add<Body>(BodyType::Dynamic);
    body.setMass(t.blockMass);
    body.setAngularDamping(t.blockAngularDamping);
    // Fixed to the wall until the damage breaks it off.
    body.setSimulated(false);
    auto& box = block.add<BoxCollider>(size * t.blockShrink);
    box.setFriction(t.blockFriction);
    box.setBounciness(t.blockBounciness);
}

// ---- one school ----------------------------------------------------------------

void dressSchool(Scene& s, SceneObject& root, SceneObject& building, const Tuning::Place& place,
                 const Tuning& t) {
    building.tag = "school";
    building.setLayer(layerOf(t.layer));
    Vec2 size = layoutSize(place.layout);
    auto& box = building.add<BoxCollider>(size);
    box.setOffset({0, size.y * 0.5f});
    // Enemies' reach meets it; bombs and falling blocks pass in front of it.
    box.setTrigger(true);

    bool center = place.name == "Center";
    auto& defects = building.add<DefectManager>();
    defects.isCenter = center;
    defects.blockPushX = t.pushX;
    defects.blockPushY = t.pushY;
    defects.blockSpin = t.spin;
    int blockLayer = layerOf(t.blockLayer);
    for (SceneObject* part : building.children()) {
        const std::string& n = part->name;
        if (numbered(n, "Window")) {
            defects.Windows.emplace_back(part);
        } else if (numbered(n, "Enviroment")) {
            defects.Enviroment.emplace_back(part);
            dressWindowScene(*part);
        } else if (numbered(n, "Fire")) {
            buildFire(s, *part);
            part->setActive(false);
            defects.Fire.emplace_back(part);
        } else if (n == "Container") {
            defects.Container = part;
            for (SceneObject* block : part->children())
                makeBlockFall(*block, t, blockLayer);
        }
    }
    defects.Clock = building.findChild("Clock");
    defects.DestroyedClock = building.findChild("DestroyedClock");
    defects.Tab = building.findChild("Tab");
    defects.DestroyedTab = building.findChild("DestroyedTab");
    defects.WindowSmash1 = building.findChild("WindowSmash1");
    defects.WindowSmash2 = building.findChild("WindowSmash2");
    // The damage marks are hidden from the very first frame drawn (a scene is
    // drawn once before its components start); the DefectManager shows them.
    for (const char* mark : {"DestroyedClock", "DestroyedTab", "WindowSmash1", "WindowSmash2"})
        hideSprites(building.findChild(mark));
    for (const ObjectRef& window : defects.Windows)
        hideSprites(window->findChild("WindowBroken"));
    if (SceneObject* container = defects.Container.get())
        for (SceneObject* block : container->children())
            hideSprites(block);
    for (const auto& [name, at] : t.cracks)
        if (SceneObject* c = building.findChild(name)) defects.Cracks.emplace_back(at, c);

    if (SceneObject* door = building.findChild("ChildrenSpawner")) {
        auto& spawner = door->add<ChildrenSpawner>();
        spawner.cir = t.kidTemplate;
        spawner.isCenter = center;
    }

    auto& school = building.add<School>();
    school.HP = root.findChild("HealthBar/HP");
    school.deathObject = root.findChild("Ruin");
    school.particleEffectOnDestroy = kCollapse;
    school.particleCenter = kRepair;
    school.bloodOnDeathParticle = kReviveBlood;
}

// ---- effects -------------------------------------------------------------------

// Spawned 1.2 below the school's base: everything here rises from the ground.
SceneObject& collapseEffect(Scene& s) {
    constexpr float ground = School::kCollapseDrop;
    SceneObject& root = s.create(kCollapse);

    // At once a cloud as big as the building hides it as it goes.
    Settings cloud = burst("effects/puff", 34, {1.2f, 2.2f}, {0.2f, 0.9f}, {1.8f, 2.8f});
    cloud.shape = Settings::Shape::Box;
    cloud.boxSize = {4.2f, 4.2f};
    cloud.drag = 1.0f;
    cloud.gravity = {0, -0.4f};
    cloud.angularVelocity = {-20, 20};
    cloud.startColor = {hex("#d2c2a8ff"), hex("#a39886ff")};
    cloud.colorOverLifetime = {{{0, Color::white()},
                                {0.5f, Color::white().withAlpha(0.85f)},
                                {1, Color::white().withAlpha(0)}}};
    cloud.sizeOverLifetime = {{{0, 0.9f}, {1, 1.4f}}};
    emitter(s, root, "Cloud", cloud, "Default", 519)
        .transform()
        .setLocalPosition({0, ground + 2.3f, 0});

    Settings dust = burst("effects/puff", 46, {1.6f, 3.0f}, {0.6f, 2.6f}, {1.2f, 2.2f});
    dust.shape = Settings::Shape::Box;
    dust.boxSize = {4.6f, 1.2f};
    dust.drag = 1.3f;
    dust.gravity = {0, 0.25f};
    dust.angularVelocity = {-30, 30};
    dust.startColor = {hex("#c9b79cff"), hex("#8f857aff")};
    dust.colorOverLifetime = {{{0, Color::white().withAlpha(0.95f)},
                               {0.6f, Color::white().withAlpha(0.8f)},
                               {1, Color::white().withAlpha(0)}}};
    dust.sizeOverLifetime = {{{0, 0.7f}, {1, 1.8f}}};
    emitter(s, root, "Dust", dust, "Default", 520)
        .transform()
        .setLocalPosition({0, ground + 1.4f, 0});

    Settings roll = burst("effects/puff-2", 26, {1.4f, 2.4f}, {2.0f, 4.0f}, {0.9f, 1.6f});
    roll.shape = Settings::Shape::Cone;
    roll.angle = 84;
    roll.radius = 1.5f;
    roll.drag = 2.0f;
    roll.startColor = {hex("#bfae95ff"), hex("#9a8f82ff")};
    roll.colorOverLifetime = {
        {{0, Color::white().withAlpha(0.9f)}, {1, Color::white().withAlpha(0)}}};
    roll.sizeOverLifetime = {{{0, 0.8f}, {1, 1.7f}}};
    emitter(s, root, "RollingDust", roll, "Default", 521)
        .transform()
        .setLocalPosition({0, ground + 0.2f, 0});

    Settings bricks = burst("effects/shard-brick", 28, {1.0f, 1.7f}, {3.5f, 8.0f}, {0.22f, 0.42f});
    bricks.shape = Settings::Shape::Cone;
    bricks.angle = 55;
    bricks.radius = 1.8f;
    bricks.gravity = {0, -15};
    bricks.angularVelocity = {-600, 600};
    emitter(s, root, "Bricks", bricks, "Default", 523)
        .transform()
        .setLocalPosition({0, ground + 1.5f, 0});

    Settings chunks = burst("effects/shard-brick-2", 14, {1.1f, 1.8f}, {2.5f, 6.0f}, {0.35f, 0.6f});
    chunks.shape = Settings::Shape::Cone;
    chunks.angle = 45;
    chunks.radius = 1.6f;
    chunks.gravity = {0, -14};
    chunks.angularVelocity = {-400, 400};
    emitter(s, root, "Chunks", chunks, "Default", 524)
        .transform()
        .setLocalPosition({0, ground + 2.2f, 0});

    Settings planks = burst("effects/debris-plank", 8, {1.0f, 1.6f}, {3, 7}, {0.3f, 0.5f});
    planks.shape = Settings::Shape::Cone;
    planks.angle = 50;
    planks.radius = 1.2f;
    planks.gravity = {0, -14};
    planks.angularVelocity = {-540, 540};
    emitter(s, root, "Planks", planks, "Default", 522)
        .transform()
        .setLocalPosition({0, ground + 1.8f, 0});

    s.destroy(&root, 3.5f);
    return root;
}

// Spawned at the base of the centre school as it is mended.
SceneObject& repairEffect(Scene& s) {
    SceneObject& root = s.create(kRepair);
    Settings glow = burst("effects/glow", 4, {0.7f, 1.0f}, {0, 0.4f}, {3.0f, 4.2f});
    glow.shape = Settings::Shape::Box;
    glow.boxSize = {3, 3};
    glow.blend = Renderer::Blend::Additive;
    glow.startColor = {hex("#fff2b338")};
    glow.colorOverLifetime = {{{0, Color::white().withAlpha(0)},
                               {0.3f, Color::white()},
                               {1, Color::white().withAlpha(0)}}};
    emitter(s, root, "Glow", glow, "Default", 510).transform().setLocalPosition({0, 2.5f, 0});

    Settings sparkles = burst("effects/spark", 60, {0.9f, 1.6f}, {0.8f, 2.2f}, {0.14f, 0.3f});
    sparkles.shape = Settings::Shape::Box;
    sparkles.boxSize = {4.6f, 4.5f};
    sparkles.blend = Renderer::Blend::Additive;
    sparkles.gravity = {0, 0.8f};
    sparkles.startColor = {hex("#fff6c8ff"), hex("#ffd23fff")};
    sparkles.colorOverLifetime = {
        {{0, Color::white()}, {0.7f, Color::white()}, {1, Color::white().withAlpha(0)}}};
    emitter(s, root, "Sparkles", sparkles, "Default", 511)
        .transform()
        .setLocalPosition({0, 2.5f, 0});

    Settings puffs = burst("effects/puff", 16, {1.0f, 1.6f}, {0.5f, 1.5f}, {0.8f, 1.3f});
    puffs.shape = Settings::Shape::Box;
    puffs.boxSize = {4.8f, 0.6f};
    puffs.startColor = {hex("#ffffffcc")};
    puffs.colorOverLifetime = {
        {{0, Color::white().withAlpha(0.8f)}, {1, Color::white().withAlpha(0)}}};
    puffs.sizeOverLifetime = {{{0, 0.7f}, {1, 1.5f}}};
    emitter(s, root, "Puffs", puffs, "Default", 509).transform().setLocalPosition({0, 0.2f, 0});

    s.destroy(&root, 2.f);
    return root;
}

// Spawned at the centre of an enemy the repair wipes out.
SceneObject& reviveBlood(Scene& s) {
    SceneObject& root = s.create(kReviveBlood);
    Settings drops = burst("effects/blood-drop", 16, {0.6f, 1.0f}, {2, 5}, {0.12f, 0.24f});
    drops.shape = Settings::Shape::Circle;
    drops.radius = 0.3f;
    drops.gravity = {0, -12};
    drops.startColor = {hex("#b3001bff"), hex("#8a0015ff")};
    emitter(s, root, "Drops", drops, "Default", 400);
    Settings splat = burst("effects/blood-splat", 3, {0.5f, 0.7f}, {0, 0.5f}, {0.5f, 0.8f});
    splat.shape = Settings::Shape::Point;
    splat.colorOverLifetime = {{{0, Color::white()}, {1, Color::white().withAlpha(0)}}};
    emitter(s, root, "Splat", splat, "Default", 399);
    s.destroy(&root, 1.5f);
    return root;
}

// ---- the running children ------------------------------------------------------

// One way out of the door: down the steps to the lane, then along it to
// `distance` (negative: to the left), fading in at the door and out at the end.
ClipRef runClip(const char* name, float seconds, float laneY, float distance, float scale) {
    auto c = std::make_shared<AnimationClip>(name, seconds, false);
    constexpr float kOut = 0.45f;  // from the door down to the lane
    c->curve("", P::PositionX, {{0, 0}, {kOut, distance * 0.06f}, {seconds, distance}});
    c->curve("", P::PositionY,
             {{0, 0}, {kOut * 0.5f, laneY * 0.25f}, {kOut, laneY}, {seconds, laneY}},
             AnimationClip::Interpolation::Smooth);
    c->curve("Figure", P::ScaleX, {{0, distance < 0 ? -scale : scale}},
             AnimationClip::Interpolation::Step);
    c->curve("Figure", P::Alpha, {{0, 0}, {0.3f, 1}, {seconds - 0.6f, 1}, {seconds - 0.05f, 0}});
    return c;
}

const std::vector<ClipRef>& runClips() {
    static const std::vector<ClipRef> clips = [] {
        const Tuning& t = tuning();
        float k = t.kidScale, up = t.upperLaneY, down = t.lowerLaneY;
        return std::vector<ClipRef>{
            runClip("UpperCenter", 6.5f, up, -7.5f, k), runClip("Upper1", 6.5f, up, -7.5f, k),
            runClip("Upper2", 5.0f, up, 5.8f, k),       runClip("DownCenter", 7.5f, down, 8.5f, k),
            runClip("Down1", 5.0f, down, -5.8f, k),     runClip("Down2", 6.5f, down, 7.5f, k)};
    }();
    return clips;
}

ClipRef runCycle(char kid) {
    static std::map<char, ClipRef> made;
    auto it = made.find(kid);
    if (it != made.end()) return it->second;
    float f = tuning().kidFrame;
    std::string base = std::string("schools/kid-") + kid + "-run-";
    auto c = std::make_shared<AnimationClip>("run", 4 * f, true);
    c->sprites("", {{0, base + "1"}, {f, base + "2"}, {2 * f, base + "3"}, {3 * f, base + "2"}});
    return made.emplace(kid, c).first->second;
}

SceneObject& schoolKid(Scene& s) {
    const Tuning& t = tuning();
    SceneObject& root = s.create(t.kidTemplate);
    root.add<cirScript>();
    auto& path = root.add<ClipPlayer>();
    for (const ClipRef& c : runClips())
        path.addClip(c);
    path.playAutomatically = false;

    char kid = static_cast<char>('a' + Random::range(0, 3));
    SceneObject& figure = s.create("Figure", &root);
    figure.transform().setLocalScale({t.kidScale, t.kidScale, 1});
    auto& sprite = figure.add<SpriteRenderer>(std::string("schools/kid-") + kid + "-run-1");
    sprite.color = Color::white().withAlpha(0);
    sprite.setSortingLayer("School");
    sprite.setOrderInLayer(t.kidOrder);
    figure.add<ClipPlayer>().addClip(runCycle(kid));
    return root;
}

}  // namespace

void registerSchoolTemplates(Engine& engine) {
    engine.templates().add(kCollapse, collapseEffect);
    engine.templates().add(kRepair, repairEffect);
    engine.templates().add(kReviveBlood, reviveBlood);
    engine.templates().add(tuning().kidTemplate, schoolKid);
}

void buildSchools(Scene& s) {
    if (!s.engine().templates().has(kCollapse)) registerSchoolTemplates(s.engine());
    const Tuning& t = tuning();
    SceneObject& schools = s.create("school");
    for (const Tuning::Place& place : t.schools) {
        const Layout* layout = Layout::shared(place.layout);
        if (!layout) continue;
        SceneObject& root = layout->build(s, &schools);
        root.transform().setPosition({place.x, t.groundY, 0});
        SceneObject* building = root.findChild(place.name);
        if (!building) {
            Log::error("The layout " + place.layout + " has no building named " + place.name);
            continue;
        }
        dressSchool(s, root, *building, place, t);
        // Blood stays on the walls.
        DestructibleSprite::makeDestructibleUnder(*building, {"Body"});
    }
}

}  // namespace pb
