/*
 * Runs the hinge's motor at a set speed and torque for a moment, then sets its speed to zero.
 */
#include "enemies/RagdollSlump.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/Hinge.h"

namespace pb {

void RagdollSlump::start() {
    auto* hinge = object().get<Hinge>();
    if (!hinge || !hinge->enabled()) return;
    // Read before setMotor replaces it; without a running motor the joint ends with no friction.
    float friction = hinge->useMotor() ? hinge->maxMotorTorque() : 0;
    hinge->setMotor(speed, torque);
    hinge->setUseMotor(true);
    startRoutine(giveWay(friction));
}

Routine RagdollSlump::giveWay(float friction) {
    co_await wait(seconds);
    if (auto* hinge = object().get<Hinge>()) hinge->setMotor(0, friction);
}

}  // namespace pb
