/*
 * Turns a flying flask and checks a circle around it on each frame, until a school or a box lies
 * inside. That one object takes the damage, and the flask is replaced by a cloud tied to it. A
 * destruction timed at the start covers the flask that meets nothing.
 */
#include "enemies/Poison.h"

#include "enemies/IDamageable.h"
#include "enemies/PoisonParticle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "services/AudioManager.h"

namespace pb {

void Poison::onStart() {
    rotationSpeed = Random::range(kSpinMin, kSpinMax);
    object().scene().destroy(&object(), kLifetime);
}

void Poison::onFrame() {
    // The lifetime counts from onStart, so it runs even while this flag still holds the flask
    // back.
    if (!startedFlying) return;
    PhysicsWorld* world = PhysicsWorld::find(engine());
    if (!world) return;
    if (mask_ == LayerMask::none()) {
        // Only what it can break on: the schools' layers and the scenery's (the boxes).
        mask_ = mask_.with(world->layers().find("Scenery"));
        for (SceneObject* s : scene().findAllWithTag("school"))
            mask_ = mask_.with(s->layer());
    }
    for (Collider* c : world->overlapCircle(transform().position2D(), radius, mask_)) {
        SceneObject& o = c->object();
        // The mask only narrows the search by layer; the tag or the name decides.
        if (o.tag != "school" && o.name.find("box") == std::string::npos) continue;
        if (auto* d = o.get<IDamageable>()) d->takeDamage(damage);
        explode(o);
        return;
    }
    transform().setLocalRotationZ(transform().localEuler().z + rotationSpeed);
}

void Poison::explode(SceneObject& obj) {
    AudioManager::play("Poison");
    Vec3 p = transform().position();
    // A flask at x = 2 leaves its cloud at 1.9 with isRight set, otherwise at 2.1.
    Vec3 at{isRight ? p.x - kCloudShift : p.x + kCloudShift, p.y, 0};
    if (!particleEffectOnExplosion.empty())
        if (SceneObject* cloud = engine().templates().spawn(particleEffectOnExplosion, at))
            if (auto* pp = cloud->get<PoisonParticle>()) pp->ObjectToAttach = &obj;
    object().scene().destroy(&object());
}

}  // namespace pb
