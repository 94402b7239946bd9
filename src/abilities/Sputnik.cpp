#include "abilities/Sputnik.h"

#include "abilities/SelectItem.h"
#include "abilities/sputnikCount.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Animator.h"

namespace pb {

void Sputnik::onCreate() {
    cooldownFirstWay = cooldownTimeFirstWay = Random::range(1.5f, 3.5f);
    cooldownSecondWay = cooldownTimeSecondWay = Random::range(7.5f, 9.5f);
    // The first sputnik pays for itself at once, so the player sees what it is for.
    if (SelectItem::putniksSetted == 1)
        startRoutine(FirstWay());
    else
        ToDropOrdinary = true;
}

Routine Sputnik::FirstWay() {
    ToDropOrdinary = false;
    co_await wait(2);
    DropCoin();
    co_await wait(0.5f);
    DropCoin();
    co_await wait(0.5f);
    DropCoin();
    co_await wait(2);
    ToDropOrdinary = true;
}

void Sputnik::onFrame() {
    if (auto* a = object().getInChildren<Animator>()) a->speed = 1;
    float dt = engine().clock().deltaTime();
    cooldownFirstWay -= dt;
    cooldownSecondWay -= dt;
    // Each timer alternates between the moment of its drop and the rest of
    // the cycle, so a drop comes once every 12 s at a fresh random moment.
    if (cooldownFirstWay <= 0) {
        if (readyToDrop1) {
            cooldownFirstWay = cooldownTimeFirstWay = kCycle - cooldownTimeFirstWay;
            if (ToDropOrdinary) DropCoin();
            readyToDrop1 = false;
        } else {
            cooldownFirstWay = cooldownTimeFirstWay = Random::range(1.5f, 3.5f);
            readyToDrop1 = true;
        }
    }
    if (cooldownSecondWay <= 0) {
        if (readyToDrop2) {
            cooldownSecondWay = cooldownTimeSecondWay = kCycle - cooldownTimeSecondWay;
            // Several sputniks share the second drop between them.
            int placed = SelectItem::putniksSetted;
            bool drop = placed == 2   ? Random::range(0, 2) == 0
                        : placed >= 3 ? Random::range(0, 3) == 0
                                      : true;
            if (drop) DropCoin();
            readyToDrop2 = false;
        } else {
            cooldownSecondWay = cooldownTimeSecondWay = Random::range(7.5f, 9.5f);
            readyToDrop2 = true;
        }
    }
}

void Sputnik::DropCoin() {
    if (sputnikCount::count > kDropAtOrBelow) return;
    SceneObject* place = object().parent();
    if (spawn(Coin, transform().position(), {}, place)) ++coinsDropped;
}

}  // namespace pb
