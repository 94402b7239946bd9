#pragma once

// What an enemy's death touches in parts of the game that are built in their
// own time: the coin display, the bus-2 abilities, the speech bubbles, the
// off-screen indicators, the sputnik tutorial and the deathmatch count. Each
// link works once its part is in the tree and does nothing until then, so
// the enemies never wait for them and the calls stay in one place.

#include <string_view>

#include "levels/DeathmatchLevelController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

#if __has_include("levels/Coins.h")
#include "levels/Coins.h"
#define PB_ENEMY_LINK_COINS 1
#endif
#if __has_include("abilities/Abilities2.h")
#include "abilities/Abilities2.h"
#define PB_ENEMY_LINK_ABILITIES2 1
#endif
#if __has_include("enemies/DialogSystem.h")
#include "enemies/DialogSystem.h"
#define PB_ENEMY_LINK_DIALOG 1
#endif
#if __has_include("menus/tabManager.h")
#include "menus/tabManager.h"
#define PB_ENEMY_LINK_TABS 1
#endif
#if __has_include("tutorial/TutorialSputnik.h")
#include "tutorial/TutorialSputnik.h"
#define PB_ENEMY_LINK_TUTORIAL 1
#endif

namespace pb::enemylinks {

// The coin display of the scene plays its animation.
inline void playCoinAnimation([[maybe_unused]] Scene& scene) {
#ifdef PB_ENEMY_LINK_COINS
    for (SceneObject* root : scene.roots())
        if (auto* coins = root->getInChildren<Coins>()) {
            coins->PlayAnimation();
            return;
        }
#endif
}

inline bool healthForKilling() {
#ifdef PB_ENEMY_LINK_ABILITIES2
    return Abilities2::HealthForKilling;
#else
    return false;
#endif
}

inline bool additionalRewardOn() {
#ifdef PB_ENEMY_LINK_ABILITIES2
    return Abilities2::AdditionalRewardOn;
#else
    return false;
#endif
}

inline void destroyDialogWindow([[maybe_unused]] SceneObject& logic) {
#ifdef PB_ENEMY_LINK_DIALOG
    if (auto* dialog = logic.get<DialogSystem>()) dialog->DestroyDialogWindow();
#endif
}

inline void deleteTab([[maybe_unused]] SceneObject& root) {
#ifdef PB_ENEMY_LINK_TABS
    if (auto* tab = root.get<tabManager>()) tab->deleteTab();
#endif
}

// Whether the sputnik tutorial waits for a kill; and telling it of one.
inline bool tutorialWaitsForKill() {
#ifdef PB_ENEMY_LINK_TUTORIAL
    return TutorialSputnik::isReadyToKill;
#else
    return false;
#endif
}

inline void tutorialAfterKilling([[maybe_unused]] Scene& scene) {
#ifdef PB_ENEMY_LINK_TUTORIAL
    for (SceneObject* root : scene.roots())
        if (auto* tutorial = root->getInChildren<TutorialSputnik>()) {
            tutorial->AfterKilling();
            return;
        }
#endif
}

// The deathmatch controller's count of living enemies, or nullptr when the
// scene has none (or the controller does not count yet).
template <class Controller = DeathmatchLevelController>
int* enemiesAlive(Scene& scene) {
    if constexpr (requires(Controller & c) { c.EnemiesAlive = 0; }) {
        for (SceneObject* root : scene.roots())
            if (auto* c = root->getInChildren<Controller>(true)) return &c->EnemiesAlive;
        return nullptr;
    } else {
        (void)scene;
        return nullptr;
    }
}

}  // namespace pb::enemylinks
