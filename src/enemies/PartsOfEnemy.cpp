/*
 * Turns an animated enemy into a rag doll and later removes it. The joints' rest pose is recorded
 * at creation, and at start the parts of a living enemy become kinematic. Die reads the walking
 * pace, shuts down eyes, logic and animation, straightens the root, frees the parts, refits the
 * joint limits to the pose of death and moves the remains to another layer. A routine it starts on
 * the way destroys the whole object. The blood, kick and stamp methods are separate from Die, so
 * the caller chooses among them.
 */
#include "enemies/PartsOfEnemy.h"

#include <cmath>

#include "enemies/BloodPart.h"
#include "enemies/Enemy.h"
#include "enemies/IOffScreenTab.h"
#include "enemies/MakeStamp.h"
#include "enemies/RagdollSlump.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Hinge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {
namespace {

// Gives -1 when there is no physics world; ChangeLayers leaves layers alone on a negative result.
int layerNamed(Engine& engine, const char* name) {
    PhysicsWorld* world = PhysicsWorld::find(engine);
    return world ? world->layers().find(name) : -1;
}

// Brings an angle into [-180, 180): 270 becomes -90, and -200 becomes 160. The extra turn is
// needed because fmod keeps the sign of a negative input.
float wrapDegrees(float a) {
    a = std::fmod(a + 180.f, 360.f);
    if (a < 0) a += 360.f;
    return a - 180.f;
}

}  // namespace

Enemy* PartsOfEnemy::enemy() const {
    SceneObject* logic = logicObject.get();
    return logic ? logic->get<Enemy>() : nullptr;
}

bool PartsOfEnemy::menuScene() const {
    Enemy* e = enemy();
    return e && e->isMenuScene;
}

void PartsOfEnemy::deleteTab() {
    if (auto* tab = object().get<IOffScreenTab>()) tab->deleteTab();
}

void PartsOfEnemy::onCreate() {
    rememberJoints();
}

void PartsOfEnemy::onStart() {
    if (SceneObject* dead = deadEyes.get()) dead->setActive(false);
    for (auto& ref : elementsWithBloodPart)
        if (BloodPart* b = ref.get()) {
            b->EnableBlood = enableBlood;
            b->EnableDetachingBone = enableDetachingBone;
        }
    // The living skeleton is driven by its animations; an enemy killed before its first
    // frame (spawned into a blast) is already a rag doll and must stay one.
    Enemy* e = enemy();
    if (!(e && e->isDead))
        for (auto& ref : rbs)
            if (pb::Body* b = ref.get()) b->setType(BodyType::Kinematic);
    // A second chance for a skeleton that had no joints yet at creation; a record already made is
    // kept, as the limbs may have moved since.
    if (joints_.empty()) rememberJoints();
}

void PartsOfEnemy::rememberJoints() {
    joints_.clear();
    for (Hinge* h : object().getAllInChildren<Hinge>(true))
        joints_.push_back({h, h->transform().localEuler().z, h->lowerAngle(), h->upperAngle()});
}

void PartsOfEnemy::remakeJoints() {
    for (Joint& j : joints_) {
        Hinge* h = j.hinge.get();
        if (!h || !h->isActiveAndEnabled()) continue;  // torn off already
        // The joint is remade in the pose the limb died in; its limits stay
        // where they were about the rest pose.
        float bent = wrapDegrees(h->transform().localEuler().z - j.restAngle);
        // With a rest angle of 10 and a limb that died at 50, bent is 40, so limits of -30 and 60
        // become -70 and 20 about the new pose.
        h->setLimits(j.lower - bent, j.upper - bent);
        h->setAnchor(h->anchor());
    }
}

void PartsOfEnemy::resetRootRotation() {
    Transform& t = object().transform();
    Vec3 e = t.localEuler();
    t.setLocalEuler({0, 0, 0});
    // An enemy from the right is turned by 180, which wraps to -180 and passes this test; a turn
    // under 90 is simply dropped.
    if (std::fabs(wrapDegrees(e.y)) < 90.f) return;
    // A root turned about y (an enemy from the right) mirrored everything under
    // it; the turn moves down to the children so that the remains lie where the
    // enemy fell instead of jumping to its mirror image.
    SceneObject* logic = logicObject.get();
    for (SceneObject* c : object().children()) {
        if (c == logic) continue;
        Transform& ct = c->transform();
        Vec3 p = ct.localPosition();
        Vec3 ce = ct.localEuler();
        // A half turn about y negates x and z: a child at (1, 2, 0) under the turned root appears
        // at x = -1, so that becomes its local place.
        ct.setLocalPosition({-p.x, p.y, -p.z});
        ct.setLocalEuler({ce.x, ce.y + 180.f, ce.z});
    }
}

void PartsOfEnemy::Die() {
    // The parts fall on with the pace the enemy walked at.
    Vec2 pace{};
    // Must be read before the root is straightened: for an enemy turned by 180, right() points to
    // -x, and reading it later would send his parts backwards.
    if (Enemy* e = enemy(); e && e->ableToRun) {
        Vec3 forward = object().transform().right();
        pace = Vec2{forward.x, forward.y} * e->speed;
    }
    if (Enemy* e = enemy()) e->setIsDead(true);
    if (SceneObject* eyes = currentEyes.get()) {
        eyes->setActive(false);
        if (SceneObject* dead = deadEyes.get()) dead->setActive(true);
    }
    for (auto& limb : limbs)
        if (SceneObject* l = limb.get()) scene().destroy(l);
    SceneObject* logic = logicObject.get();
    if (logic) logic->setActive(false);
    if (auto* a = object().get<Animator>()) a->setEnabled(false);
    resetRootRotation();
    // The timer runs on this root component, not on the logic object that was just switched off.
    startRoutine(ToDisappear());
    if (auto* body = object().get<pb::Body>()) body->setGravityScale(1);
    if (SceneObject* first = object().child(0)) {
        if (auto* box = first->get<BoxCollider>()) box->setEnabled(false);
        if (auto* circle = first->get<CircleCollider>()) circle->setEnabled(false);
    }
    for (auto& ref : rbs)
        if (pb::Body* b = ref.get()) {
            b->setType(BodyType::Dynamic);
            b->setGravityScale(1);
            b->setMass(kPartMass);
            b->setVelocity(pace);
        }
    remakeJoints();
    for (RagdollSlump* slump : object().getAllInChildren<RagdollSlump>())
        slump->start();
    // Comes after the parts are made dynamic, because it throws the weapon with a force, and a
    // kinematic body does not answer to forces.
    ChangeLayers();
    if (!menuScene()) deleteTab();
}

void PartsOfEnemy::ChangeLayers() {
    const int remains = layerNamed(engine(), "IgnorePlayerAndEnemy");
    const int ghost = layerNamed(engine(), "IgnorePlayerAndEnemyAndBomb");
    const bool menu = menuScene();
    std::vector<SceneObject*> todo{&object()};
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        // Leaves out an inactive object with everything under it, so the logic object that Die
        // switched off keeps its layers.
        if (!o->activeInHierarchy()) continue;
        for (SceneObject* c : o->children())
            todo.push_back(c);
        if (o->name.find("WEAPON") == std::string::npos) {
            // Objects already on the ghost layer stay there, and so does everything when the
            // remains layer is not defined.
            if (remains >= 0 && o->layer() != ghost) o->setLayer(remains);
            continue;
        }
        // The held weapon flies out of the hand and keeps its layer.
        if (auto* body = o->get<pb::Body>()) {
            body->addTorque(kWeaponThrowTorque);
            float x = Random::range(0, 2) == 0 ? -kWeaponThrowX : kWeaponThrowX;
            body->addForce({x, kWeaponThrowY});
        }
        if (!menu)
            if (auto* sr = o->get<SpriteRenderer>())
                sr->setOrderInLayer(sr->orderInLayer() - kWeaponOrderDrop);
        // The box stops being a trigger so that the flying weapon can collide; WEAPON has it on
        // itself, WEAPON2 on its first child.
        if (o->name == "WEAPON") {
            if (auto* box = o->get<BoxCollider>()) box->setTrigger(false);
        } else if (o->name == "WEAPON2") {
            if (SceneObject* first = o->child(0))
                if (auto* box = first->get<BoxCollider>()) box->setTrigger(false);
        }
    }
}

Routine PartsOfEnemy::ToDisappear() {
    co_await wait(secondsToDisappear);
    scene().destroy(&object());
}

void PartsOfEnemy::RandomBloodCome() {
    Log::info("RANDOM BLOOD COME FROM PARTSOF ENEMY!");
    // Draws from a copy without putting back, so each part is released once and the original list
    // stays whole. The count is fixed beforehand because the copy shrinks with each draw.
    std::vector<Ref<BloodPart>> left = elementsWithBloodPart;
    size_t n = left.size();
    for (size_t i = 0; i < n; ++i) {
        int at = Random::range(0, static_cast<int>(left.size()));
        Ref<BloodPart> part = left[static_cast<size_t>(at)];
        left.erase(left.begin() + at);
        if (BloodPart* b = part.get()) b->Release();
    }
}

void PartsOfEnemy::ImpactAdd() {
    Log::info("IMPACT FROM PARTSOFENEMY");
    pb::Body* torso = rbs.empty() ? nullptr : rbs.front().get();
    // The kick is meant for the torso, so a first entry that is empty or not named "Body" is
    // logged and nothing is pushed.
    if (!torso || torso->object().name != "Body") {
        Log::error("error");
        return;
    }
    // The sideways force is 2500 to 3500 in size, to either side with equal chance.
    float x = Random::range(0, 2) == 0 ? Random::range(kKickMinX, kKickMaxX)
                                       : Random::range(-kKickMaxX, -kKickMinX);
    torso->addForce({x, kKickY});
}

void PartsOfEnemy::MakeStamp() {
    if (auto* s = object().getInChildren<pb::MakeStamp>(true)) s->makeStamp();
}

}  // namespace pb
