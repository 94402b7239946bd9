#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/physics/LayerMask.h"

namespace pb {

struct Collision;

// The explosion every exploding projectile shares: bombs, toy-gun shots,
// dynamite, blaster grenades and the abilities' grenades. A hard enough hit
// plays the projectile's explosion sound, kills the enemies in the radius,
// throws the remains of enemies already dead, counts the multi-kill and, on
// the ground, lays the chosen bus's follow-up (a fire, little TNTs). The
// projectile's template removes it from an impact listener.
class ImpactSpawner : public Component {
  public:
    // Template data.
    LayerMask mask = LayerMask::all();  // layers whose hits count
    float threshold = 1.0f;             // slowest hit (relative speed) that explodes
    float delay = 1.0f;                 // seconds after a hit during which hits are ignored
    std::string explosionTemplate;      // without one the projectile never explodes
    float offset = 0.1f;                // the blast sits this far into what was hit
    float explosionForceY = 8000;       // upward push on remains already dead
    float explosionRadius = 0.1f;       // the launcher sets the bus's blast radius
    std::string fireParticle;           // the burning patch, where the bus lays one
    bool toDelay = false;               // grow, rise and blow up later instead
    bool ToThrowTnts = false;           // a dynamite that may throw little TNTs
    // Raised after each explosion, given this component.
    std::vector<std::function<void(ImpactSpawner&)>> onImpact;

    // Run time.
    float cooldown = 0;  // seconds until the next hit may count
    bool startedDelayAnimation = false;

    void onFrame() override;
    void onPhysicsStep() override;
    void onCollisionBegin(const pb::Collision& collision) override;

    // A solid hit of the projectile's body.
    void Collision(const pb::Collision& collision);
    void Explode(Vec3 place);
    void DelayExplosion(Vec2 point);
    Routine IDelayExplosion(Vec2 point);

    // Units a delayed projectile rises per second while it grows.
    static constexpr float kRiseSpeed = 0.15f;

  private:
    void soundAndHaptic();
    void releaseBlood(Vec2 place);
    void kill(Vec2 place);
    void followUps(Vec3 place);
    void layFire(Vec3 place);
    void spawnExplosion(Vec2 point);
    void raiseImpact();
    bool nameHas(const char* part) const;

    bool rising_ = false;
};

}  // namespace pb
