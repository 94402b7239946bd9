/*
 * Adds to the shared enemy her throwing reach, three particle effects and the names of what she
 * throws. finishHimichka runs on the result of buildEnemy and fills the controller;
 * registerHimichkaEffects registers the flask that the controller names and the cloud that the
 * flask names in turn. The link between them is the template strings, so each must match its
 * registration.
 */
#include "content/templates/enemies/HimichkaEnemy.h"

#include "content/ContentKit.h"
#include "content/templates/enemies/EnemyKit.h"
#include "enemies/EnemyHimichkaController.h"
#include "enemies/Poison.h"
#include "enemies/PoisonParticle.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

void finishHimichka(BuiltEnemy& e, EnemyHimichkaController& c) {
    // The reach box that buildEnemy put on the logic object.
    c.triggerCollider = e.logic->get<BoxCollider>();
    c.poisonPrefab = "PoisonFlask";
    const Tuning& reach = e.kind->block.at("throwReach");
    // The controller's own values serve as fallbacks, so an entry left out changes nothing.
    c.reachAhead = reach.number("ahead", c.reachAhead, {0, 100});
    c.reachSpan = reach.number("span", c.reachSpan, {0.1, 200});
    c.reachDraw = reach.number("draw", c.reachDraw, {0, 50});
    Scene& s = e.root->scene();
    ContentKit& content = e.kit->content();
    const Tuning& t = e.kind->block.at("effects");
    SceneObject* body = e.skeleton ? e.skeleton->findDescendant("Body") : nullptr;
    // Her effects, in the order the controller plays them: the fizz of the
    // flask she holds, the bubbles of her satchel as she walks, and her
    // triumphant fumes.
    SceneObject& holder = s.create("Effects", body ? body : e.root);
    int i = 0;
    // The index picks the default effect, and the children are created in this order; reordering
    // the names would change both.
    for (const char* name : {"throw", "walk", "win"}) {
        const Tuning& one = t.at(name);
        SceneObject& fx = s.create(name, &holder);
        Vec2 at = one.vec2("at", {0, 0}, {-10, 10});
        fx.transform().setLocalPosition({at.x, at.y, 0});
        auto& p = content.particles().attach(fx, one.text("effect", i == 0   ? "HimichkaFizz"
                                                                    : i == 1 ? "HimichkaBubbles"
                                                                             : "HimichkaFumes"));
        // Neither setting lets the effect run at spawn; it waits until it is played.
        p.settings.playOnCreate = false;
        p.stop(true);
        ++i;
    }
    // Weapon1 receives the effects holder, while Weapon is the skeleton's WEAPON part and is not
    // assigned when there is no skeleton.
    c.Weapon1 = &holder;
    if (e.skeleton) c.Weapon = e.skeleton->findDescendant("WEAPON");
}

void registerHimichkaEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit) {
    Templates& t = engine.templates();
    t.add("PoisonFlask", [kit](Scene& s) -> SceneObject& {
        // Looked up at each spawn, and from this kind's block whoever asks for the flask. If the
        // kind is missing, the default kind's block is used.
        const Tuning& f = kit->tuning().kind("EnemyHimichka").block.at("flask");
        SceneObject& o = s.create("PoisonFlask");
        // Bombs pass it by; it lands on the street if it misses.
        o.setLayer(kit->content().layer("IgnorePlayerAndEnemyAndBomb"));
        o.add<SpriteRenderer>("weapons/poison-flask").setOrderInLayer(700);
        // Held in her hand until she throws it.
        auto& body = o.add<Body>(BodyType::Kinematic);
        body.setMass(f.number("mass", 0.05f, {0.001, 100}));
        body.setAngularDamping(0.2f);
        o.add<CircleCollider>(f.number("collider", 0.12f, {0.01, 2}));
        auto& p = o.add<Poison>();
        // Separate from the collider above: by default the flask itself has radius 0.12, and
        // Poison gets 0.5.
        p.radius = f.number("radius", 0.5f, {0.01, 10});
        p.particleEffectOnExplosion = "PoisonCloud";
        return o;
    });
    t.add("PoisonCloud", [kit](Scene& s) -> SceneObject& {
        SceneObject& o = s.create("PoisonCloud");
        kit->content().particles().build(s, o, "PoisonCloud");
        // Added once the particles have been built under the same object.
        o.add<PoisonParticle>();
        return o;
    });
}

}  // namespace pb
