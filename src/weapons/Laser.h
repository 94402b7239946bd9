#pragma once

#include <string>

#include "bus/IBusWeapon.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The laser bus's two guns under its floor: a burst of beams straight down,
// each ending on the first thing that counts (a pupil, an enemy's body part,
// the ground) and passing through everything else, the schools too. A beam
// kills what it ends on; on the ground it kills within the bus's blast
// radius and, freezing, leaves an ice patch.
class Laser : public Component, public IBusWeapon {
  public:
    // Template data.
    std::string explosionPrefab;    // the small blast where a beam ends
    ObjectRef point1, point2;       // the muzzles of the left and the right gun
    ObjectRef Guns;                 // the visible guns, shown during a burst
    ObjectRef Bus;                  // the bus body with its BusController
    std::string FreezeOnExplosion;  // the freezing patch
    // The beam's picture from the muzzle to where it ends (two looks).
    std::string beamPrefab, freezingBeamPrefab;
    // The freezing beam's end looks icy; empty, it is explosionPrefab.
    std::string freezingExplosionPrefab;
    // Run time.
    bool isFreezing = false;

    // DEFAULT a beam burst, FIRST a longer beam, SECOND a freezing beam.
    void Fire(int alteration) override;
    void Shoot();
    void ShootLonger();
    void ShootFreezing();
    Routine IShoot();
    Routine IShootLonger();
    void HitGround(SceneObject& pos);

    static constexpr float kFirstBeamAfter = 0.5f;
    static constexpr float kBetweenBeams = 0.16f;
    static constexpr float kGunsStayAfter = 0.5f;
    // The part rule's two layers: the enemies' parts and the solid scenery.
    static constexpr int kPartsLayer = 8, kSceneryLayer = 15;

  private:
    Routine burst(const char* animation, std::string order);
    void showGuns(bool on, const char* animation);
    void explosionAt(Vec2 point, const SceneObject& muzzle);
    void drawBeam(const SceneObject& muzzle, Vec2 end);
    float blastRadius() const;
};

}  // namespace pb
