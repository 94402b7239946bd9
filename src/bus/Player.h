#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "state/IBusControls.h"

namespace pb {

class Animator;
class Body;
class BusController;
class Joystick;

// Flies the bus: turns the joystick into forces on the parachute's body and
// lets the pair drift to rest under the two gravities when it is released.
class Player : public Component, public IBusControls {
  public:
    ObjectRef parachute;
    ObjectRef bus;
    Ref<BusController> busController;
    Ref<Animator> character;
    Ref<Joystick> joystick;  // scene data

    static inline bool Pressed = false;  // the joystick is being touched
    bool isPressed = false;
    float velocity = 0;
    bool freeze = false;  // hover: the joystick is ignored and the bus climbs to y
    float y = 0;

    // Force per unit of speed; given for one 0.02 s step to a canopy of mass 1
    // whose velocity was zeroed, Speed x 50 is a flight of Speed units per
    // second, whichever way the bus hangs below it.
    static constexpr float kForcePerSpeed = 50;
    static constexpr float kDriftDamping = 555;

    void onStart() override;
    void onPhysicsStep() override;

    void Enablejoystick(bool param);
    void DisableBusControls() override;
    void MoveBus(Vec2 direction);

  private:
    void drift();
    Body* parachuteBody() const;
    Body* busBody() const;
};

}  // namespace pb
