/*
 * Fires a timed burst of beams and settles what each one strikes. Fire picks a burst, which runs
 * as a routine over many frames: it shows the guns, sends one beam per character of an order
 * string through HitGround, then hides the guns again. HitGround walks the hits of a downward ray
 * until one counts, and the kind of that hit decides who dies. The beam's picture and its end
 * blast are spawned from templates. isFreezing is shared by these steps: it can swap both
 * templates and adds a patch on the ground.
 */
#include "weapons/Laser.h"

#include <algorithm>

#include "bus/BusController.h"
#include "enemies/Enemy.h"
#include "enemies/IDieable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ClipPlayer.h"
#include "services/AudioManager.h"
#include "weapons/GroundLine.h"

namespace pb {
namespace {

// The throw of a dead body a beam meets, either way.
constexpr float kThrowX = 1000, kThrowY = 3000;

bool nameHas(const SceneObject& o, const char* part) {
    return o.name.find(part) != std::string::npos;
}

SceneObject* findNamed(SceneObject& from, const char* name) {
    if (from.name == name) return &from;
    return from.findDescendant(name);
}

}  // namespace

// Read anew for each beam that reaches the ground; with no bus or no BusController it falls back
// to 0.
float Laser::blastRadius() const {
    SceneObject* bus = Bus.get();
    BusController* controller = bus ? bus->get<BusController>() : nullptr;
    return controller ? controller->BlastRadius : 0;
}

void Laser::Fire(int alteration) {
    if (alteration == 0) Shoot();
    if (alteration == 1) ShootLonger();
    if (alteration == 2) ShootFreezing();
}

void Laser::Shoot() {
    startRoutine(IShoot());
}
void Laser::ShootLonger() {
    startRoutine(IShootLonger());
}
void Laser::ShootFreezing() {
    isFreezing = true;
    startRoutine(IShoot());
}

Routine Laser::IShoot() {
    return burst("LaserAnim", "121212");
}

Routine Laser::IShootLonger() {
    // The right gun finishes the long burst alone.
    return burst("LaserAnimLonger", "1212122222");
}

Routine Laser::burst(const char* animation, std::string order) {
    co_await wait(kFirstBeamAfter);
    showGuns(true, animation);
    for (char gun : order) {
        SceneObject* muzzle = (gun == '1' ? point1 : point2).get();
        // A missing muzzle costs its beam but not its wait, so the rest of the burst keeps its
        // rhythm.
        if (muzzle) HitGround(*muzzle);
        co_await wait(kBetweenBeams);
    }
    co_await wait(kGunsStayAfter);
    showGuns(false, animation);
}

void Laser::showGuns(bool on, const char* animation) {
    SceneObject* guns = Guns.get();
    if (!guns) return;
    guns->setActive(on);
    if (!on) return;
    for (ClipPlayer* clips : guns->getAllInChildren<ClipPlayer>(true))
        if (clips->hasClip(animation)) clips->play(animation);
}

void Laser::explosionAt(Vec2 point, const SceneObject& muzzle) {
    const std::string& prefab =
        isFreezing && !freezingExplosionPrefab.empty() ? freezingExplosionPrefab : explosionPrefab;
    if (!prefab.empty())
        engine().templates().spawn(prefab, {point, 0}, {0, 0, muzzle.transform().rotation2D()});
}

void Laser::drawBeam(const SceneObject& muzzle, Vec2 end) {
    const std::string& prefab =
        isFreezing && !freezingBeamPrefab.empty() ? freezingBeamPrefab : beamPrefab;
    if (prefab.empty()) return;
    Vec2 from = muzzle.transform().position2D();
    // The picture is one unit long along its x and is turned to point down.
    if (SceneObject* beam = engine().templates().spawn(prefab, {from, 0}, {0, 0, -90})) {
        Vec3 s = beam->transform().localScale();
        // The length is the drop from muzzle to end, so 3 down to 0.5 gives 2.5; the floor of 0.01
        // keeps the scale from reaching zero or turning negative.
        beam->transform().setLocalScale({std::max(0.01f, from.y - end.y), s.y, s.z});
    }
}

void Laser::HitGround(SceneObject& pos) {
    AudioManager::play("LaserShot");
    PhysicsWorld* world = PhysicsWorld::find(engine());
    if (!world) return;
    Vec2 from = pos.transform().position2D();
    const int remains = world->layers().find("IgnorePlayerAndEnemy");
    // Hits are taken in the order the ray returns them. The first that counts ends the method,
    // while one that matches no rule lets the beam pass on.
    for (const RayHit& hit : world->raycastAll(from, {0, -1})) {
        if (!hit.collider) continue;
        SceneObject& o = hit.collider->object();
        bool solid = !hit.collider->isTrigger();
        // A pupil is hit as a whole: it dies quietly.
        if (nameHas(o, "School") && solid) {
            SceneObject* first = o.child(0);
            Enemy* pupil = first ? first->get<Enemy>() : nullptr;
            if (!pupil) continue;  // a school building: the beam goes through
            pupil->Die(false, false, false);
            drawBeam(pos, hit.point);
            explosionAt(hit.point, pos);
            return;
        }
        // An enemy's part. The ground line is scenery too, but it has a rule
        // of its own below: the beam must reach it to blast around the spot.
        // Remains fall onto a layer of their own; the beam meets them too.
        int layer = o.layer();
        if ((layer == kPartsLayer || layer == kSceneryLayer || layer == remains) && solid &&
            !GroundLine::isGroundLine(o)) {
            Log::info("hitted: False");
            Log::info("here");
            // Climbs from the struck part to an ancestor named like an enemy whose first child
            // carries the Enemy. A living one dies and ends the climb; plain scenery finds none,
            // yet still stops the beam below.
            for (SceneObject* up = &o; up; up = up->parent()) {
                if (!nameHas(*up, "Enemy")) continue;
                SceneObject* first = up->child(0);
                Enemy* enemy = first ? first->get<Enemy>() : nullptr;
                if (!enemy) continue;
                if (!enemy->isDead) {
                    enemy->Die(true, true, true);
                    break;
                }
                if (SceneObject* torso = findNamed(*up, "Body"))
                    if (auto* body = torso->get<Body>())
                        body->addForce({Random::range(0, 2) == 0 ? kThrowX : -kThrowX, kThrowY});
            }
            drawBeam(pos, hit.point);
            explosionAt(hit.point, pos);
            return;
        }
        if (GroundLine::isGroundLine(o)) {
            drawBeam(pos, hit.point);
            explosionAt(hit.point, pos);
            for (Collider* c : world->overlapCircle(hit.point, blastRadius())) {
                auto* dieable = c->object().get<IDieable>();
                // The IDieable must sit on the collider's own object, as nothing climbs to parents
                // here. IsDead is asked for each collider, since one object may own several.
                if (dieable && !dieable->IsDead() && !c->isTrigger())
                    dieable->Die(true, true, true);
            }
            if (isFreezing) {
                AudioManager::play("FreezeExplosion");
                if (!FreezeOnExplosion.empty())
                    engine().templates().spawn(FreezeOnExplosion, {hit.point, 0});
            }
            return;
        }
    }
}

}  // namespace pb
