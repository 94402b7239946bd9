/*
 * Throws random changes at a live physics world from inside its own hooks, then checks that the
 * world's counts still match its components. Each Actor passes its hooks to one shared Chaos,
 * which draws random numbers to decide whether to act, on which object and how. Children made
 * along the way carry Actors as well, so the disorder feeds itself. Every choice comes from a
 * generator seeded with the case number, so adding or moving a draw changes all that follows in
 * that case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "PhysicsTestSupport.h"
#include "platform/engine/Log.h"
#include "support/Fuzz.h"

using namespace pb;
using pbtest::PhysicsFixture;

// Contact, enable, destroy and step hooks that change the world in every way
// the game could while the engine walks its lists: destroy, switch off and
// on, re-type, re-parent, re-layer, grow, hinge, and feed numbers physics
// cannot take. No case may crash, trip a sanitizer or leave the world's books
// out of step with the components.

namespace {

struct Chaos {
    pbtest::Mutator rng;
    unsigned rate;  // one hook in `rate` acts
    std::vector<ObjectRef> pool;

    // The rate runs from 1 to 6: seed 6 gives 1, so every hook that reaches act() does something,
    // while seed 5 gives 6.
    explicit Chaos(uint64_t seed) : rng(seed), rate(1 + static_cast<unsigned>(seed % 6)) {}
    size_t pick(size_t n) { return rng.below(n); }
    // Null when the pool is empty or the drawn object has since been destroyed, so callers must
    // check.
    SceneObject* any() { return pool.empty() ? nullptr : pool[pick(pool.size())].get(); }
    // One draw in four gives a value from the odd list; the others lie between 0.1 and 2.0.
    float number() {
        const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), -1e30f, 0.f, -1.f};
        return pick(4) == 0 ? odd[pick(std::size(odd))]
                            : 0.1f + 0.1f * static_cast<float>(pick(20));
    }
    // Defined after Actor, because one of its cases adds an Actor and needs the complete type.
    void act(Component& self, Collider* other);
};

class Actor : public Component {
  public:
    explicit Actor(Chaos& c) : chaos_(c) {}
    void onTriggerBegin(Collider& c) override { chaos_.act(*this, &c); }
    void onTriggerStay(Collider& c) override { chaos_.act(*this, &c); }
    void onTriggerEnd(Collider& c) override { chaos_.act(*this, &c); }
    void onCollisionBegin(const Collision& c) override { chaos_.act(*this, c.other); }
    void onCollisionStay(const Collision& c) override { chaos_.act(*this, c.other); }
    void onCollisionEnd(const Collision& c) override { chaos_.act(*this, c.other); }
    void onDisable() override {
        if (chaos_.pick(3) == 0) chaos_.act(*this, nullptr);
    }
    void onDestroy() override { chaos_.act(*this, nullptr); }
    void onPhysicsStep() override {
        // This draw comes on top of the rate: at rate 6 about one step in 240 leads to a change.
        if (chaos_.pick(40) == 0) chaos_.act(*this, nullptr);
    }

  private:
    Chaos& chaos_;
};

void Chaos::act(Component& self, Collider* other) {
    if (pick(rate) != 0) return;
    SceneObject& me = self.object();
    // Without a collider the object comes from the pool, so it may be null, this very object, or
    // the same one as r.
    SceneObject* o = other ? &other->object() : any();
    SceneObject* r = any();
    Body* myBody = me.get<Body>();
    switch (pick(20)) {
        case 0:
            if (o) scene().destroy(o);
            break;
        case 1:
            scene().destroy(&me);
            break;
        case 2:
            if (other) other->setEnabled(false);
            break;
        case 3:
            if (r)
                if (auto* c = r->get<Collider>()) c->setEnabled(true);
            break;
        case 4:
            if (o)
                if (auto* b = o->get<Body>()) b->setType(static_cast<BodyType>(pick(3)));
            break;
        case 5: {
            SceneObject& kid = scene().create("kid", &me);
            kid.transform().setLocalPosition({0.3f, 0.3f, 0});
            if (pick(2)) kid.add<Body>();
            kid.add<BoxCollider>(Vec2{0.3f, 0.3f});
            kid.add<Actor>(*this);
            // The pool may reallocate here; o and r point to the objects themselves, not into the
            // pool.
            pool.push_back(&kid);
            break;
        }
        case 6:
            if (o) o->setActive(false);
            break;
        case 7:
            if (r) r->setActive(true);
            break;
        case 8:
            if (auto* c = me.get<Collider>()) c->setTrigger(!c->isTrigger());
            break;
        case 9:
            me.setLayer(static_cast<int>(pick(3)));
            break;
        case 10:
            if (myBody) scene().destroy(myBody);
            break;
        case 11:
            if (myBody) myBody->setEnabled(!myBody->enabled());
            break;
        case 12:
            // Refuses a parent that already sits below o, which would close the hierarchy into a
            // loop.
            if (r && o && r != o && !r->isChildOf(*o)) o->setParent(r);
            break;
        case 13:
            if (o) o->setParent(nullptr);
            break;
        case 14:
            if (o)
                if (auto* c = o->get<BoxCollider>()) c->setSize({number(), 0.5f});
            break;
        case 15:
            if (myBody) myBody->setVelocity({number(), number()});
            break;
        case 16:
            if (myBody) myBody->addForce({number() * 100, number()});
            break;
        case 17:
            // An ordinary draw shifts x by -0.9 to +1.0, while y is set outright.
            me.transform().setPosition({me.transform().position().x + number() - 1, number(), 0});
            break;
        case 18:
            if (o && r && o != r)
                if (Body* b = o->get<Body>()) {
                    Hinge& h = r->add<Hinge>();
                    h.setConnectedBody(b);
                    // Limits can come out reversed: a draw of -1 makes the lower one 1, above an
                    // upper one of 0.1.
                    h.setLimits(-number(), number());
                    h.setUseLimits(true);
                }
            break;
        case 19:
            if (r)
                if (auto* h = r->get<Hinge>()) scene().destroy(h);
            break;
    }
}

// What the world keeps against what the components say.
void expectBooksAgree(PhysicsFixture& w) {
    // Counts from the component side, taking only those that report being in the world, whatever
    // object they now hang under.
    size_t bodies = 0, colliders = 0;
    for (SceneObject* root : w.scene().roots())
        for (Body* b : root->getAllInChildren<Body>(true))
            bodies += b->inWorld() ? 1 : 0;
    for (SceneObject* root : w.scene().roots())
        for (Collider* c : root->getAllInChildren<Collider>(true))
            colliders += c->inWorld() ? 1 : 0;
    EXPECT_EQ(w.physics->bodyCount(), bodies);
    EXPECT_EQ(w.physics->colliderCount(), colliders);
}

}  // namespace

TEST(PhysicsHooksFuzz, HooksThatChangeEverythingLeaveTheWorldWhole) {
    const int cases = pbtest::fuzzCases(40);
    for (int k = 0; k < cases; ++k) {
        // Declared outside the fixture's block, because the Actors hold a reference to it and
        // their onDestroy hooks still use it during teardown.
        auto chaos = std::make_unique<Chaos>(static_cast<uint64_t>(k) + 1);
        LogCapture log;
        {
            PhysicsFixture w;
            w.wall("ground", {0, -0.5f}, {40, 1});
            for (int i = 0; i < 30; ++i) {
                SceneObject& o =
                    w.object("o" + std::to_string(i),
                             {static_cast<float>(i % 10) - 5.f, 0.5f + (i / 10) * 1.1f});
                o.add<Body>(static_cast<BodyType>(chaos->pick(3)));
                o.add<BoxCollider>(Vec2{0.9f, 0.9f}).setTrigger(chaos->pick(3) == 0);
                o.add<Actor>(*chaos);
                // The new object joins the pool only afterwards, so it cannot be drawn as its own
                // parent.
                if (i > 0 && chaos->pick(3) == 0)
                    if (SceneObject* p = chaos->any()) o.setParent(p);
                chaos->pool.push_back(&o);
            }
            for (int f = 0; f < 120; ++f)
                w.frame();
            expectBooksAgree(w);
        }
        // Two seconds of play: each kind of refused number is said once.
        int refused = log.countPrefix("Physics refused");
        EXPECT_LE(refused, 19) << "case " << k;
        // Any other message fails the case, including one logged while the fixture is torn down.
        for (const auto& l : log.lines()) {
            if (l.text.starts_with("Physics refused")) continue;
            EXPECT_NE(l.text.find("joined to its own body"), std::string::npos)
                << "case " << k << ": " << l.text;
        }
    }
}
