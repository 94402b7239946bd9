#include "bus/Player.h"

#include <algorithm>

#include "bus/BusController.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"
#include "platform/render/Animator.h"
#include "platform/ui/Joystick.h"

namespace pb {

void Player::onStart() {
    engine().clock().setTargetFrameRate(60);
    Scene& s = scene();
    parachute = s.findWithTag("parachute");
    bus = s.findWithTag("BUS");
    if (SceneObject* c = s.findWithTag("character")) character = c->get<Animator>();
    if (SceneObject* b = bus.get()) busController = b->get<BusController>();
}

Body* Player::parachuteBody() const {
    SceneObject* p = parachute.get();
    return p ? p->get<Body>() : nullptr;
}

Body* Player::busBody() const {
    SceneObject* b = bus.get();
    return b ? b->get<Body>() : nullptr;
}

void Player::onPhysicsStep() {
    Body* chute = parachuteBody();
    if (!chute) return;
    velocity = chute->velocity().x;
    isPressed = Pressed;

    Vec2 direction;
    if (freeze) {
        if (chute->position().y >= y) {
            drift();
            Pressed = false;
            return;
        }
        direction = {0, 1};
    } else {
        if (!Pressed) {
            drift();
            return;
        }
        if (Joystick* j = joystick.get()) direction = j->direction();
    }
    if (direction.length() > 1) direction = direction.normalized();
    MoveBus(direction);
}

void Player::MoveBus(Vec2 direction) {
    Body* chute = parachuteBody();
    Body* body = busBody();
    BusController* controller = busController.get();
    if (!chute) return;
    if (body) body->setGravityScale(0);
    chute->setGravityScale(0);
    chute->setVelocity({0, 0});
    float speed = controller ? controller->Speed : 0;
    // The push of the whole step is given at its start. Spread over the
    // physics sub-steps it would accelerate the canopy from rest within every
    // step (its velocity was just zeroed), and the pair would fly at about
    // three quarters of Speed, slower still sideways, where the bus swinging
    // on the hinge takes up part of each push.
    float step = engine().clock().fixedDeltaTime();
    chute->addForceAtPosition(direction * (speed * kForcePerSpeed * step), direction,
                              ForceMode::Impulse);
}

void Player::drift() {
    Body* chute = parachuteBody();
    if (!chute) return;
    if (Body* body = busBody()) body->setGravityScale(1);
    chute->setGravityScale(-1);  // the canopy pulls up, the bus hangs below
    float t = std::clamp(engine().clock().fixedDeltaTime() * kDriftDamping, 0.f, 1.f);
    chute->setVelocity(chute->velocity() * (1 - t));
}

void Player::Enablejoystick(bool param) {
    Joystick* j = joystick.get();
    if (!j) return;
    j->object().setActive(param);
    if (param)
        if (SceneObject* first = j->object().child(0)) first->setActive(false);
}

void Player::DisableBusControls() {
    if (Joystick* j = joystick.get()) j->object().setActive(false);
    if (Body* body = busBody()) body->setConstraints(Body::FreezeAll);
    if (Animator* a = character.get()) a->setTrigger("IsFinished");
    for (SceneObject* gun : scene().findAllWithTag("gunToRemove"))
        scene().destroy(gun);
}

}  // namespace pb
