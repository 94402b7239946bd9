/*
 * Plays a showcase when the menu bus is touched, and runs a separate demo shot with its own firing
 * window. Touched raises isSlowMotion and starts IShowcase, which fires at once but slows the
 * engine clock only after a wait, so the flag covers the lead-in as well. The routine's end or
 * ExitSlowMotion, whichever comes first, lowers the flag and restores the clock.
 */
#include "progression/BusMenu.h"

#include <algorithm>

#include "abilities/sputnikCount.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Animator.h"
#include "weapons/Blasters.h"

namespace pb {

void BusMenu::onCreate() {
    allowedToDoSlowMotion = true;
    isSlowMotion = false;
    firing = false;
    reloaded = true;
    if (SceneObject* groups = CombinationsOfEnemies.get()) {
        for (size_t i = 0; i < 3; ++i)
            if (SceneObject* g = groups->child(i)) g->setActive(false);
        if (SceneObject* g = groups->child(static_cast<size_t>(Random::range(0, 3))))
            g->setActive(true);
    }
}

void BusMenu::onDestroy() {
    // Leaving the menu mid-showcase must not leave the game slowed.
    if (isSlowMotion) ExitSlowMotion();
}

void BusMenu::Touched() {
    if (isSlowMotion || !allowedToDoSlowMotion) return;
    isSlowMotion = true;
    // Nothing in this class sets it back before the next onCreate, so later touches do nothing.
    allowedToDoSlowMotion = false;
    startRoutine(IShowcase());
}

Routine BusMenu::IShowcase() {
    if (SceneObject* a = animatorOfCharacters.get())
        if (auto* animator = a->get<Animator>()) animator->setTrigger("IsFiringBlasters");
    if (SceneObject* b = blastersManager.get())
        if (auto* blasters = b->get<Blasters>()) blasters->Shoot();
    co_await wait(1.3f);
    // ExitSlowMotion may have lowered the flag during the wait; without this test the clock would
    // slow after the showcase was called off.
    if (!isSlowMotion) co_return;
    engine().clock().setScaleAndStep(slowdownFactor);
    co_await wait(1.f);
    isSlowMotion = false;
    engine().clock().unfreeze();
}

void BusMenu::BlastersMenuShoot() {
    if (!reloaded) return;
    firing = true;
    reloaded = false;
    sputnikCount::count = std::max(0, sputnikCount::count - 1);
    startRoutine(IFiringWindow());
}

Routine BusMenu::IFiringWindow() {
    co_await wait(2.f);
    firing = false;
    if (SceneObject* a = animatorOfCharacters.get())
        if (auto* animator = a->get<Animator>()) animator->setBool("IsFiring", false);
    // reloaded stays false through both waits, so two shots start at least 2 + 2 = 4 seconds
    // apart.
    co_await wait(2.f);
    reloaded = true;
}

void BusMenu::ExitSlowMotion() {
    if (!isSlowMotion) return;
    isSlowMotion = false;
    engine().clock().unfreeze();
}

}  // namespace pb
