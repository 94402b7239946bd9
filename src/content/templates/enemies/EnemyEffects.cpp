/*
 * Registers the objects that enemies leave behind or set off, so that other code can create them
 * by name. The particle effects are spawned from their recipes, while the backpack is put together
 * here from two bodies joined by a hinge.
 */
#include "content/templates/enemies/EnemyEffects.h"

#include "content/ContentKit.h"
#include "content/templates/enemies/EnemyKit.h"
#include "enemies/detachThrowTime.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Hinge.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {
namespace {

// The thrown backpack, with the slingshot dangling from it until it comes off.
SceneObject& backpack(Scene& s, ContentKit& kit) {
    int remains = kit.layer("IgnorePlayerAndEnemy");
    SceneObject& root = s.create("SchoolBoyBackpack");
    root.setLayer(remains);
    auto& sr = root.add<SpriteRenderer>("characters/schoolboy-backpack");
    sr.setOrderInLayer(40);
    auto& body = root.add<Body>(BodyType::Dynamic);
    body.setMass(1);
    body.setAngularDamping(0.6f);
    root.add<BoxCollider>(Vec2{0.4f, 0.32f}).setOffset({0.07f, 0.02f});
    // The slingshot has a dynamic body of its own, so it swings under the pack instead of moving
    // rigidly with it.
    SceneObject& sling = s.create("Slingshot", &root);
    sling.setLayer(remains);
    sling.transform().setLocalPosition({0.16f, -0.05f, 0});
    sling.transform().setLocalEuler({0, 0, 200});
    sling.add<SpriteRenderer>("characters/schoolboy-slingshot").setOrderInLayer(39);
    auto& slingBody = sling.add<Body>(BodyType::Dynamic);
    slingBody.setMass(0.3f);
    slingBody.setAngularDamping(0.4f);
    sling.add<BoxCollider>(Vec2{0.16f, 0.34f}).setOffset({0, 0.07f});
    auto& strap = sling.add<Hinge>();
    // The hinge ties the slingshot to the pack's body, so that body has to exist first.
    strap.setConnectedBody(&body);
    // A motor with target speed 0 and a small torque acts as friction, so the swinging dies down.
    strap.setMotor(0, 0.05f);
    strap.setUseMotor(true);
    sling.add<detachThrowTime>();
    // Delayed by 7 seconds; whatever is still a child of the pack goes with it.
    s.destroy(&root, 7.f);
    return root;
}

}  // namespace

void registerEnemyEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit) {
    Templates& t = engine.templates();
    for (const char* name : {"EnemyBlood", "SchoolBoyBlood", "EnemyHitDust",
                             "SchoolBoyFatExplosion", "EnemyBusExplosion"})
        t.add(name, [kit, name](Scene& s) -> SceneObject& {
            return kit->content().particles().spawn(s, name);
        });
    t.add("SchoolBoyBackpack",
          [kit](Scene& s) -> SceneObject& { return backpack(s, kit->content()); });
    t.add("EnemyShake", buildHitShake);
}

}  // namespace pb
