/*
 * Runs the physics step and carries the public calls of the world through to Impl, which holds the
 * Box2D world and the lists of bodies and colliders. A step brings the transforms into the
 * simulation, advances it in sub-steps, writes poses back and then works through the contacts, in
 * that order. Calls that add, remove or reshape things go to Impl at once rather than waiting for
 * the step. Numbers physics cannot take are turned away through one shared, rate-limited error
 * line.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace pb {

using namespace detail;

namespace {

// What was refused, and what happens instead.
struct FaultText {
    const char* what;
    const char* instead;
};
// Indexed by the value of Fault, so the entries must stay in the order of that enum.
constexpr FaultText kFaultTexts[] = {
    {"the velocity", "the last good value is kept"},
    {"the angular velocity", "the last good value is kept"},
    {"a force", "it is not applied"},
    {"a torque", "it is not applied"},
    {"the mass", "the last good value is kept"},
    {"the gravity scale", "the last good value is kept"},
    {"the damping", "the last good value is kept"},
    {"the friction", "the last good value is kept"},
    {"the bounciness", "the last good value is kept"},
    {"the box size", "the last good value is kept"},
    {"the circle radius", "the last good value is kept"},
    {"the collider offset", "the last good value is kept"},
    {"the pose from the transform", "the body stays where it was"},
    {"the collider shape from the transform", "the shape stays as it was"},
    {"the hinge anchor", "the joint waits for a good one"},
    {"the hinge limits", "the last good values are kept"},
    {"the hinge motor", "the last good values are kept"},
    {"the world gravity", "the last good value is kept"},
    {"a query", "it finds nothing"},
};
// Catches a missing or surplus entry, but not two in the wrong order.
static_assert(std::size(kFaultTexts) == static_cast<size_t>(Fault::Count));

// Real seconds between two lines about the same kind of fault.
constexpr double kQuietSpell = 10;

}  // namespace

// Only logs; keeping the old value is up to the caller. With a null world there is no record to
// count in, so every call writes a line.
void PhysicsWorld::refuse(const PhysicsWorld* world, Fault kind, const SceneObject* object,
                          Bad bad) {
    int quiet = 0;
    if (world) {
        Impl::FaultLine& line = world->impl_->faults[static_cast<size_t>(kind)];
        double now = Engine::exists() ? Engine::current().clock().realTime() : 0;
        // Faults of one kind at 0, 3, 7 and 12 seconds give a line at 0, count two silently, and
        // give a line at 12 ending in "and 2 more". The count is per kind, whichever object is at
        // fault.
        if (line.said && now < line.at + kQuietSpell) {
            ++line.quiet;
            return;
        }
        quiet = std::exchange(line.quiet, 0);
        line.said = true;
        line.at = now;
    }
    const FaultText& t = kFaultTexts[static_cast<size_t>(kind)];
    std::string text = std::string("Physics refused ") + t.what;
    if (object) text += " of '" + object->name + "'";
    text += bad == Bad::NotFinite ? ": not a finite number; " : ": out of range; ";
    text += t.instead;
    if (quiet > 0) text += " (and " + std::to_string(quiet) + " more since the last such line)";
    Log::error(text);
}

PhysicsWorld::Impl::Impl(const PhysicsSettings& s)
    : settings(s),
      world(toB2(check(s.gravity) == Bad::None ? s.gravity : PhysicsSettings{}.gravity)) {
    // Read back from the world so that the settings show the default when the given gravity was
    // refused. The refusal is logged by the PhysicsWorld constructor, since refuse() needs impl_
    // to be set.
    settings.gravity = fromB2(world.GetGravity());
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
            // attachCollider stamps the current stepCount, which rises only at the end of a step.
            // While it is 8, a collider stamped 8 is new and skipped; one stamped 7 has been
            // through a step and is refiltered.
            if (c->attachedStep_ >= stepCount) continue;
            b2Fixture* f = native(c->fixture_);
            f->Refilter();
            f->GetBody()->SetAwake(true);
        }
    }
    retryHinges();
    // Must come before the sub-steps: a kinematic body moved by 0.3 in a step of 0.02 gets a
    // velocity of 15 here, and the sub-steps together bring it to its target.
    preSync(dt);
    // A setting of zero or less would otherwise divide by zero or simulate nothing.
    int n = std::max(1, settings.subSteps);
    float h = dt / static_cast<float>(n);
    stepping = true;
    for (int i = 0; i < n; ++i)
        world.Step(h, settings.velocityIterations, settings.positionIterations);
    stepping = false;
    // Automatic clearing is off, so without this the forces would act again in the next step.
    world.ClearForces();
    postSync();
    processRecords();
    overlapPass();
    contactsAfterStep();
    // Raised last because postSync compares turnStep_ with it to tell whether a carrying body was
    // written in this same step.
    ++stepCount;
}

// ---- PhysicsWorld -----------------------------------------------------------

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : impl_(std::make_unique<Impl>(settings)) {
    impl_->owner = this;
    if (Bad bad = check(settings.gravity); bad != Bad::None)
        refuse(this, Fault::Gravity, nullptr, bad);
}

// Defined here because deleting Impl needs its full type, which the header only declares.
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
    if (Bad bad = check(g); bad != Bad::None) return refuse(this, Fault::Gravity, nullptr, bad);
    impl_->settings.gravity = g;
    impl_->world.SetGravity(toB2(g));
    // Sleeping bodies are not integrated, so they would ignore the new gravity until something
    // else woke them.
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
    // The sync of kinematic bodies divides by dt.
    if (dt <= 0) return;
    impl_->step(dt);
}

void PhysicsWorld::layerChanged(SceneObject& object) {
    for (Collider* c : object.getAll<Collider>()) {
        // A collider with no fixture needs nothing now: attachCollider reads the layer when it
        // makes one.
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
    // Counts up before returning, so 0 stays free to mean "no id yet", as attachCollider tests.
    return ++impl_->lastColliderId;
}

void PhysicsWorld::addCollider(Collider& c) {
    // Stays set even if the collider has to wait for its body; addBody later attaches those that
    // are wanted.
    c.wanted_ = true;
    impl_->attachCollider(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    // Cleared so that later changes to bodies do not attach it again.
    c.wanted_ = false;
    impl_->detachCollider(c);
}

void PhysicsWorld::reshapeCollider(Collider& c) {
    impl_->reshapeCollider(c);
}

void PhysicsWorld::remakeCollider(Collider& c) {
    // A new fixture picks up everything read at creation, such as friction or the trigger flag,
    // but ends the current contacts, which reshapeCollider keeps. wanted_ is untouched, so a
    // collider that was out of the world stays out.
    impl_->detachCollider(c);
    impl_->attachCollider(c);
}

}  // namespace pb
