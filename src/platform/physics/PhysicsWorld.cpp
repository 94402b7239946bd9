#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace pb {

using namespace detail;

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s), world(toB2(s.gravity)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    // Forces added before a step act over all of its sub-steps.
    world.SetAutoClearForces(false);
    pairs.reserve(1024);
    b2BodyDef def;
    ground = world.CreateBody(&def);
}

void PhysicsWorld::Impl::step(float dt) {
    if (layers.version() != layersSeen) {
        layersSeen = layers.version();
        // Shapes made since the last step have no contacts yet and are
        // paired afresh anyway.
        for (Collider* c : colliders) {
            if (c->attachedStep_ >= stepCount) continue;
            b2Fixture* f = native(c->fixture_);
            f->Refilter();
            f->GetBody()->SetAwake(true);
        }
    }
    retryHinges();
    preSync(dt);
    int n = std::max(1, settings.subSteps);
    float h = dt / static_cast<float>(n);
    stepping = true;
    for (int i = 0; i < n; ++i)
        world.Step(h, settings.velocityIterations, settings.positionIterations);
    stepping = false;
    world.ClearForces();
    postSync();
    processRecords();
    overlapPass();
    contactsAfterStep();
    ++stepCount;
}

// ---- PhysicsWorld -----------------------------------------------------------

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::find(Engine& engine) {
    return engine.system<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::current() {
    return Engine::exists() ? find(Engine::current()) : nullptr;
}

const PhysicsSettings& PhysicsWorld::settings() const {
    return impl_->settings;
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(impl_->world.GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g) {
    impl_->settings.gravity = g;
    impl_->world.SetGravity(toB2(g));
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
        b->SetAwake(true);
}

Layers& PhysicsWorld::layers() {
    return impl_->layers;
}
const Layers& PhysicsWorld::layers() const {
    return impl_->layers;
}

size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::touchingPairs() const {
    return impl_->pairs.size();
}

void PhysicsWorld::physicsStep(Engine&, float dt) {
    if (dt <= 0) return;
    impl_->step(dt);
}

void PhysicsWorld::layerChanged(SceneObject& object) {
    for (Collider* c : object.getAll<Collider>()) {
        if (!c->fixture_) continue;
        b2Fixture* f = native(c->fixture_);
        // Contacts that no longer meet go at the next step, with End; new
        // pairs are found in the same step.
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = layerBits(object.layer());
        f->SetFilterData(filter);
        f->GetBody()->SetAwake(true);
    }
}

void PhysicsWorld::addBody(Body& b) {
    impl_->addBody(b);
}
void PhysicsWorld::removeBody(Body& b) {
    impl_->removeBody(b);
}
void PhysicsWorld::forgetBody(Body& b) {
    impl_->forgetBody(b);
}
void PhysicsWorld::applyMass(Body& b) {
    impl_->applyMass(b);
}
void PhysicsWorld::rebuildFreeze(Body& b) {
    impl_->rebuildFreeze(b);
}

uint32_t PhysicsWorld::takeColliderId() {
    return ++impl_->lastColliderId;
}

void PhysicsWorld::addCollider(Collider& c) {
    c.wanted_ = true;
    impl_->attachCollider(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    c.wanted_ = false;
    impl_->detachCollider(c);
}

void PhysicsWorld::reshapeCollider(Collider& c) {
    impl_->reshapeCollider(c);
}

void PhysicsWorld::remakeCollider(Collider& c) {
    impl_->detachCollider(c);
    impl_->attachCollider(c);
}

}  // namespace pb
