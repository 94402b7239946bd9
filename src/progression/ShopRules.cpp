#include "progression/ShopRules.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "platform/store/PreferenceStore.h"

namespace pb::shop {

bool validBus(int bus) {
    return bus >= 0 && bus < kBusCount;
}

std::string alterationName(int bus, int alteration) {
    if (!validBus(bus) || alteration <= 0 || alteration > 2) return "DEFAULT";
    const BusNames& b = kBuses[static_cast<size_t>(bus)];
    return std::string(alteration == 1 ? b.first : b.second);
}

std::string busKey(int bus) {
    return std::to_string(bus);
}

std::string alterationKey(int bus, int alteration) {
    return std::to_string(bus) +
           std::string(kAlterationKeys[static_cast<size_t>(std::clamp(alteration, 0, 2))]);
}

std::string levelKey(int bus, std::string_view param) {
    return std::to_string(bus) + std::string(param);
}

std::string chosenAlterationKey(int bus) {
    return std::to_string(bus) + "currentAlteration";
}

bool busOwned(int bus) {
    return Prefs::getString(busKey(bus)) == "Bought";
}

bool alterationOwned(int bus, int alteration) {
    return Prefs::getString(alterationKey(bus, alteration)) == "Bought";
}

int chosenAlteration(int bus) {
    int a = Prefs::getInt(chosenAlterationKey(bus));
    return a >= 0 && a <= 2 ? a : 0;
}

int level(int bus, std::string_view param) {
    return std::clamp(Prefs::getInt(levelKey(bus, param)), 0, kTopLevel);
}

int raiseLevel(int bus, std::string_view param, int by) {
    int next = std::clamp(level(bus, param) + std::max(0, by), 0, kTopLevel);
    Prefs::setInt(levelKey(bus, param), next);
    return next;
}

int coins() {
    return std::max(0, Prefs::getInt("Coins"));
}

bool spend(int price) {
    if (price < 0) return false;
    int have = coins();
    if (have < price) return false;
    Prefs::setInt("Coins", have - price);
    return true;
}

void pay(int amount) {
    if (amount <= 0) return;
    // A balance stored below 0 is read as 0 by every purchase; paying starts from there.
    if (Prefs::getInt("Coins") < 0) Prefs::setInt("Coins", 0);
    Prefs::addInt("Coins", amount);
}

int stock(std::string_view key) {
    return std::max(0, Prefs::getInt(key));
}

void addStock(std::string_view key, int delta) {
    if (Prefs::getInt(key) < 0) Prefs::setInt(key, 0);
    int next = Prefs::addInt(key, delta);
    if (next < 0) Prefs::setInt(key, 0);
}

nlohmann::json stateJson() {
    nlohmann::json owned = nlohmann::json::array();
    nlohmann::json buses = nlohmann::json::array();
    for (int b = 0; b < kBusCount; ++b) {
        if (busOwned(b)) owned.push_back(b);
        nlohmann::json alts = nlohmann::json::array();
        for (int a = 0; a < 3; ++a)
            if (alterationOwned(b, a))
                alts.push_back(std::string(kAlterationKeys[static_cast<size_t>(a)]));
        nlohmann::json levels = nlohmann::json::object();
        for (std::string_view p : kParameters)
            levels[std::string(p)] = level(b, p);
        buses.push_back({{"bus", b},
                         {"name", std::string(kBuses[static_cast<size_t>(b)].name)},
                         {"owned", busOwned(b)},
                         {"alterationsOwned", alts},
                         {"alterationChosen",
                          std::string(kAlterationKeys[static_cast<size_t>(chosenAlteration(b))])},
                         {"levels", levels}});
    }
    return {{"coins", Prefs::getInt("Coins")},
            {"busesOwned", owned},
            {"chosenBus", Prefs::getInt("currentModel")},
            {"buses", buses},
            {"chests",
             {{"ordinary", Prefs::getInt("OrdinaryChestCount")},
              {"vip", Prefs::getInt("VipChestCount")},
              {"opened", Prefs::getInt("chestsOpened")}}}};
}

}  // namespace pb::shop
