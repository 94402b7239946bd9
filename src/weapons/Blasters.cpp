#include "weapons/Blasters.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/AudioManager.h"

namespace pb {

float Blasters::GetX() {
    float x = Random::range(2.5f, 5.f);
    return Random::range(0, 2) == 0 ? -x : x;
}

void Blasters::Shoot() {
    startRoutine(IShoot());
}

Routine Blasters::IShoot() {
    co_await wait(0.5f);
    static constexpr float kIntervals[] = {0.25f, 0.25f, 0.25f, 1.05f};
    for (float interval : kIntervals) {
        ShootGrenade(GetX());
        co_await wait(interval);
    }
}

void Blasters::ShootGrenade(float push) {
    AudioManager::play("Whistle1");
    ++number;
    // The push carries the grenade a little way to the side as it falls.
    Vec3 at = transform().position() + Vec3{push * 0.3f, -fallDistance, 0};
    if (SceneObject* blast = spawn(explosion, at)) {
        blast->name = "GRENADE" + std::to_string(number);
        float s = explosionRadius * 0.5f;
        blast->transform().setLocalScale({s, s, 1});
    }
}

}  // namespace pb
