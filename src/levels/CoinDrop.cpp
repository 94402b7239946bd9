/*
 * Lowers a coin to a random height, plays its landing effects there and schedules its end. Apart
 * from the fall, each frame also draws it towards an active bus within reach. The trigger with the
 * bus does the paying: it raises the sputnik count and the battle's counter and removes the coin.
 */
#include "levels/CoinDrop.h"

#include <algorithm>
#include <string>

#include "abilities/sputnikCount.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Particles.h"
#include "services/AudioManager.h"
#include "state/SputnikLesson.h"

namespace pb {

void CoinDrop::onStart() {
    y = Random::range(-3.f, 0.f);
    // While the lesson's camera watches the sputnik the coins fall slowly
    // enough to be followed.
    speed = SputnikLesson::activateCameraOnSputnik ? 0.9f : Random::range(1.f, 1.5f);
    bus = scene().findWithTag("BUS");
}

void CoinDrop::onFrame() {
    float dt = engine().clock().deltaTime();
    Vec3 p = transform().position();
    // A coin that appears at or below its drawn height counts as landed from its first frame.
    if (p.y > y) {
        transform().setPosition({p.x, p.y - speed * dt, p.z});
    } else {
        Particles* particles = particleEffect.get();
        if (!particles || !particles->isPlaying()) {
            if (auto* clips = object().get<ClipPlayer>()) clips->play("CoinAnimation");
            if (particles) particles->play();
            // This branch is entered again whenever the particles are not playing, so landed_
            // keeps the end from being scheduled twice.
            if (!landed_) scene().destroy(&object(), kLifeAfterLanding);
            landed_ = true;
        }
    }
    SceneObject* b = bus.get();
    if (!b || !b->activeInHierarchy()) return;
    Vec2 at = transform().position2D();
    Vec2 to = b->transform().position2D() - at;
    distance = to.length();
    // A distance of zero is left out because the step is divided by it below.
    if (distance <= kPullDistance && distance > 0) {
        // The cap prevents overshooting: a frame of 1/60 s allows 0.13 units, so a coin 0.1 away
        // stops right on the bus.
        float step = std::min(distance, kPullSpeed * dt);
        transform().setPosition2D(at + to * (step / distance));
    }
}

void CoinDrop::onTriggerBegin(Collider& other) {
    // taken_ makes a coin pay once, even if another contact is reported before it is gone.
    if (taken_ || other.object().tag != "BUS") return;
    taken_ = true;
    sputnikCount::add(1);
    sputnikCount::flashCounter(scene());
    AudioManager::play("Coin" + std::to_string(Random::range(1, 3)));
    if (SputnikLesson::readyToCountCoins) ++SputnikLesson::CoinsTaken;
    ++coinsCollected;
    scene().destroy(&object());
}

}  // namespace pb
