/*
 * Adds to the shared enemy what this family needs: a falling body, a spell on the stick, and the
 * portal and vanishing effects. finishFizik works on the result of buildEnemy and gives the
 * controller template names, which registerFizikEffects registers under the same strings; the two
 * must stay in step. Both take their particles from the kit's content.
 */
#include "content/templates/enemies/FizikEnemy.h"

#include <memory>

#include "content/ContentKit.h"
#include "content/templates/enemies/EnemyKit.h"
#include "enemies/EnemyFizikController.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

void finishFizik(BuiltEnemy& e, EnemyFizikController& c) {
    const Tuning& t = e.kind->block;
    c.lives = t.whole("lives", 3, 1, 100);
    c.portalPrefab = "FizikPortal";
    c.particleEffectOnDisappear = "FizikVanish";
    c.pointForCollisions = e.root->findChild("CheckCollisionWithBus");
    // He jumps out of the portal: the root falls and lands on the street.
    e.root->add<BoxCollider>(t.vec2("rootBox", {0.5f, 1.7f}, {0.01, 100}))
        .setOffset(t.vec2("rootBoxOffset", {0, 0.15f}, {-10, 10}));
    // buildEnemy made this body kinematic and its type is not changed here. Freezing rotation
    // keeps him upright when he falls.
    if (auto* body = e.root->get<Body>()) {
        body->setMass(t.number("mass", 1, {0.01, 1000}));
        body->setConstraints(Body::FreezeRotation);
    }
    // Without a skeleton or a WEAPON part the function ends here: magicStick is not assigned and
    // no spell is built.
    SceneObject* stick = e.skeleton ? e.skeleton->findDescendant("WEAPON") : nullptr;
    if (!stick) return;
    c.magicStick = stick;
    // The stick's spell: a glow at its tip, then five sparks along the line
    // to the wall ahead.
    Scene& s = e.root->scene();
    ContentKit& content = e.kit->content();
    SceneObject& spell = s.create("Spell", stick);
    // Cancels the stick's own turn, so that the sparks run level in the frame of the stick's
    // parent: a stick at 30 degrees gets a spell at -30. This uses the angle at build time; later
    // turns of the stick carry the spell along.
    spell.transform().setLocalRotationZ(-stick->transform().localEuler().z);
    Vec2 tip = t.vec2("stickTip", {0, 0.62f}, {-10, 10});
    SceneObject& glow = s.create("Charge", &spell);
    glow.transform().setLocalPosition({tip.x, tip.y, 0});
    content.particles().attach(glow, "FizikCharge").stop(true);
    float step = t.number("sparkStep", 0.45f, {0, 10});
    for (int i = 1; i <= 5; ++i) {
        SceneObject& spark = s.create("Spark" + std::to_string(i), &spell);
        // Counting from 1 keeps the first spark one step off the glow. With the defaults they
        // stand at x = 0.45, 0.9, 1.35, 1.8 and 2.25, all at height 0.62.
        spark.transform().setLocalPosition({tip.x + step * static_cast<float>(i), tip.y, 0});
        content.particles().attach(spark, "FizikSpark").stop(true);
    }
    // Has to follow the loop, so that the glow and all five sparks are found; none should start by
    // itself when the enemy appears.
    for (Particles* p : spell.getAllInChildren<Particles>(true))
        p->settings.playOnCreate = false;
}

// The templates capture the shared pointer by value, so the kit lives as long as they do.
void registerFizikEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit) {
    Templates& t = engine.templates();
    t.add("FizikPortal", [kit](Scene& s) -> SceneObject& {
        // The ring stands where he comes out: a little behind the portal's
        // own point, where the spots of the field put it.
        SceneObject& o = s.create("FizikPortal");
        // The swirls and sparks hang under the ring, so the scale curves on "Ring" open and close
        // them with it.
        SceneObject& ring = s.create("Ring", &o);
        ring.transform().setLocalPosition({-3.25f, -0.1f, 0});
        ring.add<SpriteRenderer>("weapons/portal-ring").setOrderInLayer(-5);
        SceneObject& swirl = s.create("Swirl", &ring);
        swirl.transform().setLocalPosition({0, 0.9f, 0});
        auto& sr = swirl.add<SpriteRenderer>("weapons/portal-swirl-1");
        sr.setOrderInLayer(-6);
        SceneObject& swirl2 = s.create("Swirl2", &ring);
        swirl2.transform().setLocalPosition({0, 0.9f, 0});
        swirl2.add<SpriteRenderer>("weapons/portal-swirl-2").setOrderInLayer(-7);
        // The swirl turns, and the whole portal opens and closes again.
        auto clip = std::make_shared<AnimationClip>("open", 3.4f, false);
        using P = AnimationClip::Property;
        // Opens in 0.4 seconds, holds until 2.9 and closes by 3.4. The paths follow the object
        // names above, so a renamed object needs its path changed too.
        clip->curve("Ring", P::ScaleX, {{0, 0.05f}, {0.4f, 1}, {2.9f, 1}, {3.4f, 0.05f}});
        clip->curve("Ring", P::ScaleY, {{0, 0.3f}, {0.4f, 1}, {2.9f, 1}, {3.4f, 0.3f}});
        // Two full turns one way, while the second swirl makes one and a half the other way.
        clip->curve("Ring/Swirl", P::RotationZ, {{0, 0}, {3.4f, -720}});
        clip->curve("Ring/Swirl2", P::RotationZ, {{0, 0}, {3.4f, 540}});
        o.add<ClipPlayer>().addClip(clip);
        kit->content().particles().build(s, ring, "FizikPortalSparks", {0, 0.9f});
        // Equals the clip's length, so the portal goes just as it has closed; change both
        // together.
        s.destroy(&o, 3.4f);
        return o;
    });
    t.add("FizikVanish", [kit](Scene& s) -> SceneObject& {
        return kit->content().particles().spawn(s, "FizikVanish");
    });
}

}  // namespace pb
