/*
 * Builds two JSON snapshots of a battle from static counters, tag searches and the button
 * components. The energy part joins the counters of sputnikCount, SelectItem, Sputnik and CoinDrop
 * with the coins and free places now in the scene. The abilities part lists the tagged buttons
 * that carry a SelectAbility, plus the activation count. Nothing in the scene is changed.
 */
#include "abilities/EnergyState.h"

#include "abilities/SelectAbility.h"
#include "abilities/SelectItem.h"
#include "abilities/Sputnik.h"
#include "abilities/sputnikCount.h"
#include "levels/CoinDrop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace pb {

nlohmann::json energyStateJson(Scene& scene) {
    nlohmann::json j{{"count", sputnikCount::count},
                     {"spent", sputnikCount::spent},
                     {"gained", sputnikCount::gained},
                     {"sputniksPlaced", SelectItem::putniksSetted},
                     {"coinsDropped", Sputnik::coinsDropped},
                     {"coinsCollected", CoinDrop::coinsCollected},
                     {"coinsLying", scene.findAllWithTag("EnergyCoin").size()},
                     {"freePlaces", scene.findAllWithTag("placeForSputnik").size()}};
    // Stops at the first SelectItem found; a scene without one yields no sputnikPrice,
    // sputnikButtonFull or sputnikCooldown keys.
    for (SceneObject* root : scene.roots())
        if (auto* item = root->getInChildren<SelectItem>(true)) {
            j["sputnikPrice"] = item->priceForSputnik;
            j["sputnikButtonFull"] = item->isFull;
            // An expired timer can rest slightly below zero, say -0.01, so an allowed button
            // reports exactly 0.
            j["sputnikCooldown"] = item->allowedToSet ? 0.f : item->cooldown;
            break;
        }
    return j;
}

nlohmann::json abilitiesStateJson(Scene& scene) {
    nlohmann::json buttons = nlohmann::json::array();
    for (SceneObject* o : scene.findAllWithTag("ItemAbility"))
        if (auto* a = o->get<SelectAbility>())
            buttons.push_back({{"name", o->name},
                               {"slot", abilityName(a->ability)},
                               {"price", a->price},
                               {"cooldown", a->allowedToChoose ? 0.f : a->cooldown},
                               {"cooldownTime", a->cooldownTime},
                               {"allowed", a->allowedToChoose},
                               {"ready", a->ready()}});
    return {{"activations", SelectAbility::TimesAbilityActivated}, {"buttons", buttons}};
}

}  // namespace pb
