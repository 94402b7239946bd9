/*
 * Builds the battle's schools as scene objects and registers the templates they spawn when they
 * collapse, are repaired or send out children. registerSchoolTemplates comes first: it makes the
 * kit, whose constructor reads the tuning and then makes the clips. buildSchools takes that kit,
 * builds one layout per place and hands the building in it to dressSchool. There, parts are found
 * by their names in the layout and wired into the components that run the school afterwards, so a
 * renamed part in a layout loses its role here.
 */
#include "content/templates/SchoolTemplates.h"

#include <cctype>
#include <memory>
#include <string>

#include "content/ContentKit.h"
#include "content/templates/SchoolKit.h"
#include "levels/ChildrenSpawner.h"
#include "levels/DefectManager.h"
#include "levels/School.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/DestructibleSprite.h"
#include "platform/render/Layout.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {
namespace {

using P = AnimationClip::Property;

constexpr const char* kCollapse = "SchoolCollapse";
constexpr const char* kRepair = "SchoolRepair";
constexpr const char* kReviveBlood = "SchoolReviveBlood";

// "Window3" but not "WindowSmash1": the prefix and then digits only.
bool numbered(const std::string& name, const std::string& prefix) {
    // The size test also turns away the bare prefix, so "Window" alone does not count; at least
    // one digit must follow, as in "Window12".
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// ---- window scenes: flickering lights and people waving for help ----------------

// A steady lamp that stutters now and then.
ClipRef steadyLight() {
    auto c = std::make_shared<AnimationClip>("light1", 3.4f, true);
    // Step holds each value until the next key: the alpha is 0.35 from 2.25 to 2.32 s, 0.5 from
    // 2.45 to 2.5 s, and 1 for the rest of the loop.
    c->curve("", P::Alpha,
             {{0, 1}, {2.2f, 1}, {2.25f, 0.35f}, {2.32f, 1}, {2.45f, 0.5f}, {2.5f, 1}, {3.4f, 1}},
             AnimationClip::Interpolation::Step);
    return c;
}

// A tired tube: its glow swaps and dips in an uneven beat.
ClipRef tiredLight() {
    auto c = std::make_shared<AnimationClip>("light2", 2.6f, true);
    // The last key returns to light2, the picture the loop starts with, so no swap shows at the
    // wrap. light1 appears just for 0.1 s and then for 0.06 s.
    c->sprites("", {{0, "schools/light2"},
                    {0.9f, "schools/light1"},
                    {1.0f, "schools/light2"},
                    {1.9f, "schools/light1"},
                    {1.96f, "schools/light2"}});
    c->curve("", P::Alpha, {{0, 0.9f}, {0.6f, 1}, {1.3f, 0.75f}, {2.0f, 1}, {2.6f, 0.9f}},
             AnimationClip::Interpolation::Smooth);
    return c;
}

ClipRef sosClip() {
    auto c = std::make_shared<AnimationClip>("SOS", 0.6f, true);
    c->sprites("", {{0, "schools/sos-1"}, {0.3f, "schools/sos-2"}});
    // The picture changes at 0.3 s, the far end of the swing, and the angle is back at -4 when the
    // loop restarts.
    c->curve("", P::RotationZ, {{0, -4}, {0.3f, 4}, {0.6f, -4}},
             AnimationClip::Interpolation::Smooth);
    return c;
}

// Looks at the direct children only. A part with neither name is left as the layout made it.
void dressWindowScene(SceneObject& scene, const SchoolKit& kit) {
    for (SceneObject* part : scene.children()) {
        if (part->name == "Light") {
            auto& clips = part->add<ClipPlayer>();
            clips.addClip(kit.light1);
            clips.addClip(kit.light2);
            // A light holds two clips, so neither may start by itself; which one plays is chosen
            // outside this function. The SOS part has one clip and keeps the player's own setting.
            clips.playAutomatically = false;
        } else if (part->name == "SOS") {
            auto& clips = part->add<ClipPlayer>();
            clips.addClip(kit.sos);
        }
    }
}

// Takes null because callers pass findChild results straight in; a layout without that mark is
// simply skipped. Only the renderers are switched off, and the objects' active state stays as it
// was.
void hideSprites(SceneObject* o) {
    if (!o) return;
    for (SpriteRenderer* sr : o->getAllInChildren<SpriteRenderer>(true))
        sr->setEnabled(false);
}

// ---- falling blocks ------------------------------------------------------------

void makeBlockFall(SceneObject& block, const SchoolTuning& t, int layer) {
    auto* sprite = block.get<SpriteRenderer>();
    // A child without a picture gets no layer, body or collider.
    if (!sprite) return;
    // Pixel sizes from the tuning become units here. A picture the tuning does not list gets 0.35
    // by 0.25, which the default shrink of 0.85 turns into a collider of about 0.30 by 0.21.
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

void dressSchool(Scene& s, SceneObject& root, SceneObject& building,
                 const SchoolTuning::Place& place, SchoolKit& kit) {
    const SchoolTuning& t = kit.tuning;
    building.tag = "school";
    building.setLayer(kit.content->layer(t.layer));
    Vec2 size = place.size;
    auto& box = building.add<BoxCollider>(size);
    // The building's origin is at its base, so the box is raised by half its height: a height of
    // 4.5 puts the centre at 2.25 and the lower edge on the ground line.
    box.setOffset({0, size.y * 0.5f});
    // Enemies' reach meets it; bombs and falling blocks pass in front of it.
    box.setTrigger(true);

    // The exact name "Center" in the tuning makes a school the centre one, for both the
    // DefectManager and the ChildrenSpawner.
    bool center = place.name == "Center";
    auto& defects = building.add<DefectManager>();
    defects.isCenter = center;
    defects.blockPushX = t.pushX;
    defects.blockPushY = t.pushY;
    defects.blockSpin = t.spin;
    int blockLayer = kit.content->layer(t.blockLayer);
    // One pass sorts the children by name, so each list keeps the order of the layout. The names
    // are matched letter for letter, "Enviroment" included.
    for (SceneObject* part : building.children()) {
        const std::string& n = part->name;
        if (numbered(n, "Window")) {
            defects.Windows.emplace_back(part);
        } else if (numbered(n, "Enviroment")) {
            defects.Enviroment.emplace_back(part);
            dressWindowScene(*part, kit);
        } else if (numbered(n, "Fire")) {
            // The particles are built while the part is still active; switching it off afterwards
            // leaves a fire that is ready but unlit.
            kit.content->particles().build(s, *part, "SchoolFire");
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
    // The tuning holds name and health, the DefectManager health and object, so the pair is turned
    // round. Names this building lacks are dropped, which lets one list serve all the schools.
    for (const auto& [name, at] : t.cracks)
        if (SceneObject* c = building.findChild(name)) defects.Cracks.emplace_back(at, c);

    if (SceneObject* door =
            layoutPart(building, "ChildrenSpawner", place.layout, "no children running out")) {
        auto& spawner = door->add<ChildrenSpawner>();
        // The same tuning field names the template in registerSchoolTemplates, so a changed name
        // stays in step on both sides.
        spawner.cir = t.kidTemplate;
        spawner.isCenter = center;
    }

    auto& school = building.add<School>();
    // The health bar and the ruin are looked up from the layout's root, not from the building, so
    // their paths start beside it. The three effect names below must be registered as templates.
    school.HP = layoutPart(root, "HealthBar/HP", place.layout, "no health bar");
    school.deathObject = layoutPart(root, "Ruin", place.layout, "no ruin");
    school.particleEffectOnDestroy = kCollapse;
    school.particleCenter = kRepair;
    school.bloodOnDeathParticle = kReviveBlood;
}

}  // namespace

// The tuning is read in the initialiser list, so it is ready when makeKidClips receives the kit.
// The parameter has been moved from by then; use content in the body.
SchoolKit::SchoolKit(std::shared_ptr<ContentKit> kit)
    : content(std::move(kit)), tuning(SchoolTuning::read()) {
    light1 = steadyLight();
    light2 = tiredLight();
    sos = sosClip();
    makeKidClips(*this);
}

std::shared_ptr<SchoolKit> registerSchoolTemplates(Engine& engine,
                                                   const std::shared_ptr<ContentKit>& content) {
    auto kit = std::make_shared<SchoolKit>(content);
    Templates& t = engine.templates();
    // The collapse is spawned 1.2 below the school's base: everything in it
    // rises from the ground.
    t.add(kCollapse, [content](Scene& s) -> SceneObject& {
        return content->particles().spawn(s, kCollapse, {0, School::kCollapseDrop});
    });
    // The lambdas keep the bare pointer after the loop ends, which works because it points to a
    // string literal.
    for (const char* name : {kRepair, kReviveBlood})
        t.add(name, [content, name](Scene& s) -> SceneObject& {
            return content->particles().spawn(s, name);
        });
    // Holding the shared pointer keeps the kit alive for as long as the template exists, even if
    // the caller lets go of its own.
    t.add(kit->tuning.kidTemplate,
          [kit](Scene& s) -> SceneObject& { return buildSchoolKid(s, *kit); });
    return kit;
}

void buildSchools(Scene& s, SchoolKit& kit) {
    const SchoolTuning& t = kit.tuning;
    SceneObject& schools = s.create("school");
    for (const SchoolTuning::Place& place : t.schools) {
        const Layout* layout = Layout::shared(place.layout);
        // A layout that cannot be had costs only its own school; the loop goes on with the next
        // place.
        if (!layout) continue;
        SceneObject& root = layout->build(s, &schools);
        root.transform().setPosition({place.x, t.groundY, 0});
        // The place's name doubles as the name of the building object inside its layout, so the
        // two must agree.
        SceneObject* building = layoutPart(root, place.name, place.layout, "no school there");
        if (!building) continue;
        dressSchool(s, root, *building, place, kit);
        // Blood stays on the walls.
        DestructibleSprite::makeDestructibleUnder(*building, {"Body"});
    }
}

}  // namespace pb
