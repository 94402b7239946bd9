/*
 * Looks the second-chance panel up by tag whenever it is needed and, when the battle allows an
 * offer, hands the subject to the panel's watch button and opens the panel. No open flag is kept:
 * whether an offer is running is read from the panel being active in the scene.
 */
#include "state/SecondChance.h"

#include "platform/device/Device.h"
#include "platform/engine/Scene.h"
#include "prefs/GameMode.h"
#include "state/PlayerController.h"

namespace pb {

SceneObject* SecondChance::Panel(Scene& scene) {
    SceneObject* holder = scene.findWithTag("Secondchance");
    return holder ? holder->child(0) : nullptr;
}

bool SecondChance::OfferOpen(Scene& scene) {
    SceneObject* panel = Panel(scene);
    return panel && panel->activeInHierarchy();
}

SecondChance* SecondChance::watchButtonOf(Scene& scene) {
    SceneObject* panel = Panel(scene);
    if (!panel) return nullptr;
    for (SecondChance* b : panel->getAllInChildren<SecondChance>(true))
        if (!b->isRefuseButton()) return b;
    return nullptr;
}

bool SecondChance::Offer(Scene& scene, Subject subject) {
    if (!Device::networkReachable() || PlayerController::HealedByWatchingAd) return false;
    // A battle already decided cannot be reopened by an offer.
    if (PlayerController::Lost || PlayerController::Won) return false;
    if (!GameMode::isCampaign()) return false;
    SceneObject* panel = Panel(scene);
    SecondChance* watch = watchButtonOf(scene);
    // A scene without a panel to offer it in has no second chance: the
    // battle is lost as it would be offline.
    if (!panel || !watch || OfferOpen(scene)) return false;
    // The button knows whom the offer is for before the panel becomes active.
    watch->takeOffer(subject);
    panel->setActive(true);
    return true;
}

}  // namespace pb
