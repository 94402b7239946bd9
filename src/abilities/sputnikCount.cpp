/*
 * Runs the energy counter: sets the starting count, then each frame writes it to the label and
 * counts down to the next trickled unit, flashing when one is added.
 */
#include "abilities/sputnikCount.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/Particles.h"
#include "platform/ui/Text.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"

namespace pb {

void sputnikCount::onCreate() {
    cooldown = kTrickleSeconds;
    // The first level and deathmatch play without counting energy.
    count = (GameMode::isDeathmatch() || keys::currentLevel.get() == 1) ? 10000 : 5;
    spent = gained = 0;
}

void sputnikCount::flashCounter(Scene& scene) {
    // Only the first counter met in root order flashes; a scene without one is left as it is.
    for (SceneObject* root : scene.roots())
        if (auto* counter = root->getInChildren<sputnikCount>(true)) {
            counter->flash();
            return;
        }
}

void sputnikCount::onFrame() {
    if (Text* t = TEXT.get()) t->setText(std::to_string(count));
    cooldown -= engine().clock().deltaTime();
    if (cooldown <= 0) {
        // The timer restarts even when the count is too high to gain a unit, so once spending
        // brings it down to 4 the next unit may take anything up to 10 seconds.
        cooldown = kTrickleSeconds;
        if (count <= kTrickleBelowOrAt) {
            add(1);
            flash();
        }
    }
}

void sputnikCount::flash() {
    if (SceneObject* c = object().child(1))
        if (auto* a = c->get<Animator>()) a->setTrigger("PLAY");
    if (SceneObject* c = object().child(0))
        if (auto* p = c->get<Particles>()) p->play();
}

}  // namespace pb
