/*
 * Assembles an enemy's scene objects from its tuned kind and keeps what enemies of one kind share.
 * EnemyKit reads the tuning once and fills its maps on first request, so later spawns reuse the
 * rig, controllers and clips. buildEnemy makes what needs no layout, then the skeleton in two
 * passes, bodies before joints, and hands a BuiltEnemy to the family's finisher. Its kind and
 * animations pointers lead into the kit, which must outlive their use.
 */
#include "content/templates/enemies/EnemyKit.h"

#include "content/ContentKit.h"
#include "enemies/BloodPart.h"
#include "enemies/CheckCollision.h"
#include "enemies/Enemy.h"
#include "enemies/HitShake.h"
#include "enemies/MakeStamp.h"
#include "enemies/PartsOfEnemy.h"
#include "enemies/RagdollSlump.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Hinge.h"
#include "platform/render/Animator.h"
#include "platform/render/Layout.h"

namespace pb {
namespace {

constexpr Color kBlood = Color::bytes(0xb3, 0x00, 0x1b);

// The body parts in the order the rag doll lists them.
const char* const kRagdollOrder[] = {"Body",      "Head",      "UpperArmL", "LowerArmL",
                                     "UpperArmR", "LowerArmR", "UpperLegL", "LowerLegL",
                                     "UpperLegR", "LowerLegR", "WEAPON"};

// Text other than the two names becomes Default without a report, since jointOf has already
// reported and replaced unknown rules.
BloodPart::DetachingRules ruleNamed(const std::string& name) {
    if (name == "forbidDetaching") return BloodPart::DetachingRules::forbidDetaching;
    if (name == "necessaryDetaching") return BloodPart::DetachingRules::necessaryDetaching;
    return BloodPart::DetachingRules::Default;
}

void addCollider(SceneObject& part, const EnemyTuning::PartShape& shape, bool trigger,
                 float friction) {
    Collider* c = nullptr;
    if (shape.circle)
        c = &part.add<CircleCollider>(shape.radius);
    else
        c = &part.add<BoxCollider>(shape.box);
    c->setOffset(shape.offset);
    c->setTrigger(trigger);
    c->setFriction(friction);
}

}  // namespace

EnemyKit::EnemyKit(std::shared_ptr<ContentKit> content)
    : content_(std::move(content)), tuning_(EnemyTuning::read()) {}

// An empty Rig is stored too, when the kind names no layout or none is found, so the search runs
// once per kind. The reference stays valid as other kinds are added, because std::map doesn't move
// its elements.
const Rig& EnemyKit::rig(const std::string& kind) {
    auto rig = rigs_.find(kind);
    if (rig == rigs_.end()) {
        const EnemyTuning::Kind& k = tuning_.kind(kind);
        const Layout* layout = k.layout.empty() ? nullptr : Layout::shared(k.layout);
        rig = rigs_.emplace(kind, layout ? Rig::of(*layout) : Rig{}).first;
    }
    return rig->second;
}

// The key joins kind and clip name only, so the first call fixes length and looping: after a call
// with 1 second, the same pair asked with 2 gets the 1-second clip. Callers must agree on both.
ClipRef EnemyKit::clip(const std::string& kind, const std::string& clip, float seconds, bool loop) {
    std::string key = kind + "/" + clip;
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    return clips_.emplace(key, enemyClip(rig(kind), tuning_, clip, clip, seconds, loop))
        .first->second;
}

// Controllers keep the order of the kind's sets. The list has at least one entry, because kindOf
// and the default kind both supply a set; buildEnemy relies on that when it takes front().
const std::vector<ControllerRef>& EnemyKit::animations(const std::string& kind) {
    if (auto it = animations_.find(kind); it != animations_.end()) return it->second;
    const EnemyTuning::Kind& k = tuning_.kind(kind);
    const Rig& r = rig(kind);
    std::vector<ControllerRef> made;
    for (const EnemyTuning::Animations& set : k.animations)
        made.push_back(enemyAnimations(r, tuning_, k, set));
    return animations_.emplace(kind, std::move(made)).first->second;
}

SceneObject& buildHitShake(Scene& s) {
    SceneObject& o = s.create("shake");
    auto& hs = o.add<HitShake>();
    hs.copyTemplate = "EnemyShake";
    hs.burst = "EnemyHitDust";
    return o;
}

// Without a layout it returns early: root, logic object, parts and animator exist, but no
// skeleton, bus centre or stamp, and e.skeleton stays null, which finishers must test.
BuiltEnemy buildEnemy(Scene& s, EnemyKit& kit, const std::string& kind,
                      const std::function<Enemy&(SceneObject& logic)>& attach,
                      const PartsMaker& makeParts) {
    const std::vector<ControllerRef>& animations = kit.animations(kind);
    const EnemyTuning& all = kit.tuning();
    const EnemyTuning::Kind& t = all.kind(kind);
    ContentKit& content = kit.content();
    BuiltEnemy e;
    e.kind = &t;
    e.animations = &animations;
    e.kit = &kit;
    SceneObject& root = s.create(kind);
    root.tag = "Enemy";
    root.setLayer(content.layer("ENEMY"));
    root.add<Body>(BodyType::Kinematic);
    e.root = &root;

    // The logic object comes first among the root's children.
    SceneObject& logic = s.create("Logic", &root);
    logic.tag = "logic";
    logic.setLayer(content.layer("ENEMY"));
    auto& box = logic.add<BoxCollider>(t.reach);
    box.setOffset({0, t.reachOffsetY});
    box.setTrigger(true);
    // A solid circle about the lower body: what bombs, fires and ice find
    // the living enemy by (the reach box is a trigger). It goes with the rest
    // of the logic when the enemy dies.
    auto& circle = logic.add<CircleCollider>(t.solidRadius);
    circle.setOffset({0, t.solidOffsetY});
    Enemy& controller = attach(logic);
    // Set after attach, so whatever the callback gave these four fields is overwritten by the
    // kind's values.
    controller.speed = t.speed;
    controller.damage = t.damage;
    controller.cooldownTime = t.cooldownTime;
    controller.rewardForKilling = t.rewardForKilling;
    SceneObject& shake = buildHitShake(s);
    shake.setParent(&logic, false);
    // Half the reach width is the front edge of the centred reach box: the default width 2 gives x
    // = 1.
    shake.transform().setLocalPosition({t.reach.x * 0.5f, 0.3f, 0});
    shake.setActive(false);
    // Where speech bubbles will hang, over the head.
    s.create("DialogPoint", &logic).transform().setLocalPosition({0.3f, 1.5f, 0});
    e.logic = &logic;

    const Layout* layout = t.layout.empty() ? nullptr : Layout::shared(t.layout);
    auto& parts = makeParts ? makeParts(root) : root.add<PartsOfEnemy>();
    e.parts = &parts;
    parts.logicObject = &logic;
    parts.secondsToDisappear = t.secondsToDisappear;
    parts.limbs = {logic.findChild("DialogPoint")};
    root.add<Animator>(animations.front());
    if (!layout) return e;

    SceneObject& skeleton = layout->build(s, &root);
    skeleton.name = "Skeleton";
    e.skeleton = &skeleton;
    // Walks the tree with a stack, leaving out the skeleton root. Of parts that end up with one
    // name, the last visited stays in the map; siblings are popped in reverse, so the first of two
    // such siblings wins.
    std::map<std::string, SceneObject*> byName;
    std::vector<SceneObject*> todo{&skeleton};
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        for (SceneObject* c : o->children())
            todo.push_back(c);
        if (o == &skeleton) continue;
        // The object itself is renamed too, so that finishers can look parts up by names such as
        // WEAPON.
        o->name = skeletonName(o->name);
        byName[o->name] = o;
    }
    int partsLayer = content.layer("EnemyParts");
    for (auto& [name, o] : byName) {
        o->setLayer(partsLayer);
        // A part that the kind's skeleton block doesn't list gets its layer but no body here.
        auto shape = t.skeleton.find(name);
        if (shape == t.skeleton.end()) continue;
        auto& body = o->add<Body>(BodyType::Kinematic);
        body.setLinearDamping(all.linearDamping);
        body.setAngularDamping(all.angularDamping);
        // True for each name that begins with WEAPON, WEAPON2 included. Weapon colliders are
        // triggers; those of the other parts are solid.
        bool weapon = name.rfind("WEAPON", 0) == 0;
        if (name == "WEAPON2") {
            // The briefcase's box sits on its first child.
            SceneObject& caseBox = s.create("Case", o);
            caseBox.setLayer(partsLayer);
            addCollider(caseBox, shape->second, true, all.partFriction);
        } else {
            addCollider(*o, shape->second, weapon, all.partFriction);
        }
    }
    // A second pass, because the map runs in name order: LowerArmL comes before UpperArmL, and a
    // hinge needs the parent's body to exist already.
    for (auto& [name, o] : byName) {
        auto joint = all.joints.find(name);
        if (joint == all.joints.end()) continue;
        SceneObject* parent = o->parent();
        auto* parentBody = parent ? parent->get<Body>() : nullptr;
        // Only the direct parent is tried. A part without a body at both ends gets no hinge, slump
        // or BloodPart.
        if (!parentBody || !o->get<Body>()) continue;
        const EnemyTuning::Joint& j = joint->second;
        auto& hinge = o->add<Hinge>();
        hinge.setConnectedBody(parentBody);
        hinge.setLimits(j.limits.x, j.limits.y);
        hinge.setUseLimits(true);
        // Friction in the joint, so that limbs settle instead of swinging.
        hinge.setMotor(0, j.friction);
        hinge.setUseMotor(true);
        if (j.slumps) {
            auto& slump = o->add<RagdollSlump>();
            slump.speed = j.slumpSpeed;
            slump.torque = j.slumpTorque;
            slump.seconds = j.slumpSeconds;
        }
        auto& bp = o->add<BloodPart>();
        bp.Bloodpart = t.blood;
        bp.BoneToDetach = &hinge;
        bp.detachingRules = ruleNamed(j.detach);
        parts.elementsWithBloodPart.push_back(&bp);
    }
    // A missing part or body leaves a null in its place, so the later entries keep their positions
    // in the order above.
    for (const char* name : kRagdollOrder) {
        auto it = byName.find(name);
        parts.rbs.push_back(it != byName.end() ? it->second->get<Body>() : nullptr);
    }
    if (auto it = byName.find("EyesAlive"); it != byName.end()) parts.currentEyes = it->second;
    if (auto it = byName.find("EyesDead"); it != byName.end()) {
        parts.deadEyes = it->second;
        it->second->setActive(false);
    }

    SceneObject& centre = s.create("CheckCollisionWithBus", &root);
    centre.transform().setLocalPosition({t.centre.x, t.centre.y, 0});
    auto& check = centre.add<CheckCollision>();
    check.logicObject = &controller;
    check.ExplosionOnContact = t.contactExplosion;

    SceneObject& mark = s.create("Stamp", &root);
    mark.transform().setLocalPosition({t.stampOffset.x, t.stampOffset.y, 0});
    auto& ms = mark.add<MakeStamp>();
    ms.Shape = t.stampShape;
    ms.Size = t.stampSize;
    ms.Color = kBlood.withAlpha(0.92f);
    ms.Angle = Random::range(-20.f, 20.f);
    return e;
}

}  // namespace pb
