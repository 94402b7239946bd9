/*
 * Gives the chest and shop tests a menu already opened on the shop page, with short ways to reach
 * its buttons and read the result. The finders search the live scene by bus index, enum number or
 * chest kind and throw when nothing matches, so a missing button fails the test at once instead of
 * passing on a null. Coins and stored keys come from the world's preference store, so they show
 * what was really saved.
 */
#pragma once

#include <string>
#include <vector>

#include "menus/MenuWorld.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/BuyAlteration.h"
#include "progression/BuyChest.h"
#include "progression/BuySkin.h"
#include "progression/UpgradeParameter.h"
#include "services/PlayGamesManager.h"

namespace pbtest {

// The menu opened on the shop, with what the shop tests look at.
struct ShopWorld : MenuWorld {
    explicit ShopWorld(std::vector<pb::Options::Set> sets = {})
        : MenuWorld(withFilm(std::move(sets))) {
        toShop();
    }
    // Static because it runs while the base is still being built. It marks the opening film as
    // played, ahead of the test's own values.
    static std::vector<pb::Options::Set> withFilm(std::vector<pb::Options::Set> sets) {
        sets.insert(sets.begin(), {"FilmPlayed", 1});
        return sets;
    }

    pb::PreferenceStore& prefs() { return world.prefs(); }
    int coins() { return prefs().getInt("Coins"); }

    // Collects the components of one type under each scene root afresh on every call. The pointers
    // belong to the scene, so they should not be kept past a scene change.
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (pb::SceneObject* root : world.scene().roots())
            for (T* c : root->getAllInChildren<T>(true))
                out.push_back(c);
        return out;
    }
    pb::BuySkin& skin(int bus) {
        for (pb::BuySkin* s : all<pb::BuySkin>())
            if (s->busInfo.busIndex == bus) return *s;
        throw std::runtime_error("no bus page " + std::to_string(bus));
    }
    // The number is the enum's own value, the same one that currentAlteration stores.
    pb::BuyAlteration& alteration(int a) {
        for (pb::BuyAlteration* b : all<pb::BuyAlteration>())
            if (static_cast<int>(b->alteration) == a) return *b;
        throw std::runtime_error("no alteration button");
    }
    pb::UpgradeParameter& parameter(int p) {
        for (pb::UpgradeParameter* u : all<pb::UpgradeParameter>())
            if (static_cast<int>(u->parameter) == p) return *u;
        throw std::runtime_error("no parameter button");
    }
    pb::BuyChest& chest(bool vip) {
        for (pb::BuyChest* c : all<pb::BuyChest>())
            if (c->isVip() == vip) return *c;
        throw std::runtime_error("no chest button");
    }
    int chosenCount() {
        int n = 0;
        for (pb::BuyAlteration* b : all<pb::BuyAlteration>())
            n += b->buttonType == pb::BuyAlteration::ButtonType::CHOSEN;
        return n;
    }
    // The window object may exist while closed; what tells the state is whether its first child is
    // active. A missing window or child counts as closed.
    bool windowOpen() {
        pb::SceneObject* w = find("ChestOpeningWindow");
        return w && w->child(0) && w->child(0)->activeSelf();
    }
    std::string chestTitle() {
        pb::SceneObject* w = find("ChestOpeningWindow");
        pb::SceneObject* t = w && w->child(0) ? w->child(0)->findChild("Title") : nullptr;
        return t ? t->get<pb::Text>()->text : "";
    }
    // Opens a chest and closes the window again; returns the window's title.
    std::string openChest(bool vip) {
        // The title is read between the two touches, while the prize is still showing.
        click(vip ? "VipChest" : "OrdinaryChest", 0.5);
        std::string title = chestTitle();
        click("Collect", 0.6);
        return title;
    }
    bool unlocked(const char* achievement) {
        // Only the presence of the name counts; the value stored under it is not looked at.
        return pb::PlayGamesManager::stateJson()["achievements"].contains(achievement);
    }
};

}  // namespace pbtest
