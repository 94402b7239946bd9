/*
 * Draws a prize when the chest window is enabled, grants it and shows it. onEnable clears the
 * former prize and lets BuyChest::VipOpened choose drawVip or drawOrdinary, which pass their pick
 * to one of the Drop methods. These grant the gain and spawn its picture through spawnPrize, so
 * the prize does not depend on the animation being watched. For an upgrade, onFrame then fills the
 * level bar; onDisable removes the picture and stops the bar.
 */
#include "progression/ChestController.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiParticles.h"
#include "prefs/PrefKeys.h"
#include "progression/BuyChest.h"
#include "progression/UpgradeButton.h"
#include "services/PlayGamesManager.h"

namespace pb {

void ChestController::onEnable() {
    if (SceneObject* old = currentPrize.get()) object().scene().destroy(old);
    currentPrize = {};
    if (BuyChest::VipOpened)
        drawVip();
    else
        drawOrdinary();
    if (UiParticles* f = fountain.get()) f->play();
}

void ChestController::onDisable() {
    if (SceneObject* old = currentPrize.get()) object().scene().destroy(old);
    currentPrize = {};
    t = 0;
    ToAnimateDropUpgrade = false;
}

void ChestController::drawVip() {
    std::vector<int> busCandidates;
    for (int b = 0; b < shop::kBusCount; ++b)
        if (!shop::busOwned(b)) busCandidates.push_back(b);
    std::vector<std::string> altCandidates;
    for (int j = 0; j < shop::kBusCount; ++j) {
        // Alterations are offered only for owned buses, and the loop below starts at 1 because 0
        // is DEFAULT. With just buses 0 and 1 owned, at most four keys are listed.
        if (!shop::busOwned(j)) continue;
        for (int a = 1; a <= 2; ++a)
            if (!shop::alterationOwned(j, a)) altCandidates.push_back(shop::alterationKey(j, a));
    }
    // With a bus left to win, two rolls in three (1 or 2) give one. A 0, or no bus left, goes on
    // to the alterations, and coins come last.
    if (!busCandidates.empty() && Random::range(0, 3) != 0) {
        DropBus(busCandidates[static_cast<size_t>(
            Random::range(0, static_cast<int>(busCandidates.size())))]);
    } else if (!altCandidates.empty()) {
        DropAlteration(altCandidates[static_cast<size_t>(
            Random::range(0, static_cast<int>(altCandidates.size())))]);
    } else {
        Log::info("THERE IS NO BUSES AND ALTS AVAILABLE!");
        DropCoins(kNothingLeftCoins);
    }
}

void ChestController::drawOrdinary() {
    // Rolls 1 to 3 try for an upgrade and 0 goes straight to coins. If no owned bus has a
    // parameter at level 24 or below, the upgrade roll falls through to the coins too.
    if (Random::range(0, 4) != 0) {
        std::vector<std::string> candidates;
        for (int k = 0; k < shop::kBusCount; ++k) {
            if (!shop::busOwned(k)) continue;
            for (std::string_view p : shop::kParameters)
                if (shop::level(k, p) <= 24) candidates.push_back(shop::levelKey(k, p));
        }
        if (!candidates.empty()) {
            const std::string& key = candidates[static_cast<size_t>(
                Random::range(0, static_cast<int>(candidates.size())))];
            auto stored = PrefKeys::listedInt(key);
            int level = std::clamp(stored ? stored->get() : 0, 0, shop::kTopLevel);
            DropUpgrade(key, upgradeAmount(level));
            return;
        }
    }
    static constexpr int kCoins[] = {200, 400, 600, 800};
    DropCoins(kCoins[Random::range(0, 4)]);
}

SceneObject* ChestController::spawnPrize(const std::string& name) {
    SceneObject* prize =
        name.empty() ? nullptr : engine().templates().spawnAsBuilt(name, &object());
    // Overwrites the reference without destroying what it held, so the former prize must already
    // be gone, as onEnable sees to. An empty name gives a null prize, which the Drop methods allow
    // for.
    currentPrize = prize;
    return prize;
}

void ChestController::setTitle(const char* title) {
    if (Text* t2 = text.get()) t2->text = title;
}

void ChestController::addPreview(SceneObject* under, int bus) {
    if (!under || !shop::validBus(bus)) return;
    SceneObject* preview =
        engine().templates().spawnAsBuilt(buses[static_cast<size_t>(bus)], under);
    if (!preview) return;
    // A still picture: the prize shows which bus, the turning is for the shop.
    preview->transform().setLocalScale({previewScale, previewScale, 1});
}

// Takes the text on the child itself or, failing that, one below it. A null prize or a missing
// child is passed over, so a prize without a picture is still granted.
static void showText(SceneObject* prize, size_t child, const std::string& value) {
    SceneObject* c = prize ? prize->child(child) : nullptr;
    if (!c) return;
    Text* t = c->get<Text>();
    if (!t) t = c->getInChildren<Text>(true);
    if (t) t->text = value;
}

void ChestController::DropCoins(int value) {
    shop::pay(value);
    SceneObject* prize = spawnPrize(Coins_);
    setTitle("COINS!");
    showText(prize, 1, "+ " + std::to_string(value));
}

void ChestController::DropUpgrade(const std::string& parameterName, int value) {
    // The key is the bus digit followed by the parameter: one starting with 3 is for bus 3, and
    // the rest names the parameter. Other first characters are turned away before the digit is
    // used as an index.
    if (parameterName.empty() || parameterName[0] < '0' || parameterName[0] > '4') return;
    int bus = parameterName[0] - '0';
    std::string param = parameterName.substr(1);
    // Read before raiseLevel, since the bar runs from the old level to the one raiseLevel returns.
    int before = shop::level(bus, param);
    initialAmount = static_cast<float>(before) * kBarPerLevel;
    int after = shop::raiseLevel(bus, param, value);
    finalAmount = static_cast<float>(after) * kBarPerLevel;
    size_t which = 0;
    for (size_t i = 0; i < shop::kParameters.size(); ++i)
        if (parameterName.find(shop::kParameters[i]) != std::string::npos) which = i;
    SceneObject* prize = spawnPrize(upgradesParameters[which]);
    Log::info(std::to_string(bus));
    addPreview(prize ? prize->child(1) : nullptr, bus);
    t = 0;
    ToAnimateDropUpgrade = true;
    showText(prize, 6, "+ " + std::to_string(value));
    setTitle("UPGRADES!");
}

void ChestController::onFrame() {
    if (!ToAnimateDropUpgrade) return;
    SceneObject* prize = currentPrize.get();
    SceneObject* bar = prize ? prize->child(2) : nullptr;
    if (UiImage* fill = bar ? bar->get<UiImage>() : nullptr) {
        // t grows by 0.3 per second of clock time, so the bar is half way after about 1.7 seconds
        // and done after about 3.3. t keeps growing past 1, and the clamp holds the bar at
        // finalAmount.
        float u = std::clamp(t, 0.f, 1.f);
        fill->fillAmount = initialAmount + (finalAmount - initialAmount) * u;
    }
    t += engine().clock().deltaTime() * 0.3f;
}

void ChestController::DropBus(int id) {
    if (!shop::validBus(id)) return;
    keys::busBought(id).set(keys::kBought);
    spawnPrize(buses[static_cast<size_t>(id)]);
    // BuySkin::buy adds to the same count. drawVip offers only buses not yet owned, so a bus drawn
    // there is not counted twice.
    int bought = keys::busesBought.add(1);
    if (bought == 5)
        PlayGamesManager::UnlockAchievement(PlayGamesManager::AchievementID::WealtyPerson);
    for (SceneObject* o : object().scene().findAllWithTag("UpgradeButton"))
        if (auto* u = o->get<UpgradeButton>(); u && u->thisBusIndex == id) u->ActivateButton();
    setTitle("WOW! NEW BUS!");
}

void ChestController::DropAlteration(const std::string& altName) {
    if (altName.empty() || altName[0] < '0' || altName[0] > '4') return;
    if (auto owned = PrefKeys::listedString(altName)) owned->set(keys::kBought);
    SceneObject* prize = spawnPrize(alterations);
    setTitle("ALTERATION!");
    int digit = altName[0] - '0';
    // The picture is found in two steps: a key starting with 2 and holding FIRST shows child 2 of
    // the prize's child 1. Without FIRST the group is the prize's child 2.
    bool first = altName.find("FIRST") != std::string::npos;
    SceneObject* group = prize ? prize->child(first ? 1 : 2) : nullptr;
    SceneObject* shown = group ? group->child(static_cast<size_t>(digit)) : nullptr;
    if (group) group->setActive(true);
    if (shown) shown->setActive(true);
    Log::info(altName + " -> " + std::to_string(first ? 1 : 2) + " -> " + std::to_string(digit) +
              " -> " + (group ? group->name : "") + " -> " + (shown ? shown->name : "") +
              " FINISH! ");
    addPreview(prize ? prize->child(3) : nullptr, digit);
    showText(prize, 4, shop::alterationName(digit, first ? 1 : 2));
}

}  // namespace pb
