#include "enemies/CheckCollision.h"

#include "bus/BusController.h"
#include "enemies/Enemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "state/PlayerController.h"

namespace pb {

void CheckCollision::onStart() {
    bombCreated = false;
    if (!bus) {
        bus = scene().findWithTag("BUS");
        if (!bus && !PlayerController::Lost) Log::error("BUS WAS NOT FOUND!");
    }
}

void CheckCollision::onFrame() {
    SceneObject* b = bus.get();
    if (!b) return;
    PhysicsWorld* world = PhysicsWorld::find(engine());
    Enemy* enemy = logicObject.get();
    if (!world || !enemy || enemy->isDead) return;
    // Only the bus's layers are asked for: the box also covers the enemy's
    // own skeleton, and testing every part of it exactly each frame was a
    // good share of a level's time.
    LayerMask busLayers = LayerMask::none();
    for (Collider* c : b->getAll<Collider>())
        busLayers = busLayers.with(c->layer());
    if (Body* busBody = b->get<Body>())
        for (Collider* c : busBody->colliders())
            busLayers = busLayers.with(c->layer());
    if (busLayers == LayerMask::none()) return;
    for (Collider* c : world->overlapBox(transform().position2D(), overlapVector, 0, busLayers)) {
        Body* body = c->attachedBody();
        bool busCollider = &c->object() == b || (body && &body->object() == b);
        if (busCollider && b->tag == "BUS") {
            explode();
            return;
        }
    }
}

void CheckCollision::explode() {
    if (bombCreated) return;
    Enemy* enemy = logicObject.get();
    SceneObject* b = bus.get();
    if (!enemy || !b) return;
    PhysicsWorld* world = PhysicsWorld::find(engine());
    int enemyLayer = world ? world->layers().find("ENEMY") : -1;
    // An enemy in a portal is not there to be hit.
    if (enemy->object().layer() != enemyLayer) return;
    SceneObject* root = enemy->mainObject();
    const std::string& name = root ? root->name : enemy->object().name;
    auto* controller = b->get<BusController>();
    Vec3 at{transform().position().x, transform().position().y, 0};
    if (name.find("Director") != std::string::npos) {
        // The tank rolls over the bus every frame they touch.
        if (controller) {
            controller->CanBeDamaged = true;
            controller->takeDamage(kDirectorBusDamage);
        }
        return;
    }
    bool kachok = name.find("Kachok") != std::string::npos;
    if (!ExplosionOnContact.empty()) engine().templates().spawn(ExplosionOnContact, at);
    if (controller) controller->takeDamage(kachok ? kKachokBusDamage : kBusDamage);
    if (kachok)
        enemy->DieAnyway();
    else
        enemy->Die(true, true, true);
    bombCreated = true;
}

}  // namespace pb
