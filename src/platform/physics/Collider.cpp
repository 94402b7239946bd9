#include "platform/physics/Collider.h"

#include "platform/engine/Log.h"
#include "platform/physics/Native.h"
#include "platform/physics/PhysicsFaults.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {

using namespace detail;

// Ids order the pairs of touching colliders, so contacts are reported in a
// repeatable order: older colliders first. The world numbers them, from the
// start in every engine, so a run does not depend on what ran before it in
// the same process (tests make many engines).
Collider::Collider() {
    if (PhysicsWorld* w = PhysicsWorld::current()) id_ = w->takeColliderId();
}

Collider::~Collider() {
    if (world_ && fixture_) world_->removeCollider(*this);
}

void Collider::onEnable() {
    world_ = PhysicsWorld::find(engine());
    if (!world_) {
        Log::error("No physics world: the collider of '" + object().name + "' is not simulated");
        return;
    }
    world_->addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    // A solid contact and a trigger contact are different contacts: the old
    // ones end, the new ones begin at the next step.
    if (world_ && fixture_) world_->remakeCollider(*this);
}

void Collider::setOffset(Vec2 offset) {
    if (Bad bad = check(offset); bad != Bad::None)
        return PhysicsWorld::refuse(faultWorld(), Fault::Offset, &object(), bad);
    offset_ = offset;
    shapeChanged();
}

PhysicsWorld* Collider::faultWorld() const {
    return world_ ? world_ : PhysicsWorld::current();
}

void Collider::shapeChanged() {
    if (world_ && fixture_) world_->reshapeCollider(*this);
}

void Collider::setFriction(float f) {
    if (Bad bad = check(f); bad != Bad::None)
        return PhysicsWorld::refuse(faultWorld(), Fault::Friction, &object(), bad);
    friction_ = std::max(f, 0.f);
    if (!fixture_) return;
    b2Fixture* fx = native(fixture_);
    fx->SetFriction(friction_);
    for (b2ContactEdge* ce = fx->GetBody()->GetContactList(); ce; ce = ce->next)
        if (ce->contact->GetFixtureA() == fx || ce->contact->GetFixtureB() == fx)
            ce->contact->ResetFriction();
}

void Collider::setBounciness(float b) {
    if (Bad bad = check(b); bad != Bad::None)
        return PhysicsWorld::refuse(faultWorld(), Fault::Bounciness, &object(), bad);
    bounciness_ = std::max(b, 0.f);
    if (!fixture_) return;
    b2Fixture* fx = native(fixture_);
    fx->SetRestitution(bounciness_);
    for (b2ContactEdge* ce = fx->GetBody()->GetContactList(); ce; ce = ce->next)
        if (ce->contact->GetFixtureA() == fx || ce->contact->GetFixtureB() == fx)
            ce->contact->ResetRestitution();
}

int Collider::layer() const {
    return object().layer();
}

bool Collider::overlapPoint(Vec2 worldPoint) const {
    return fixture_ && native(fixture_)->TestPoint(toB2(worldPoint));
}

}  // namespace pb
