/*
 * Reads and writes the shop's stored state: ownership, chosen alterations, levels, coins and chest
 * stocks. Callers name a bus by index; the key functions turn that into a store name, and the
 * readers bring what is stored into the range the shop works with. Writers start from the
 * corrected value, so a bad stored number does not carry over into the next sum. The JSON dump at
 * the end is built from the same readers, apart from a few values it takes raw.
 */
#include "progression/ShopRules.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "prefs/PrefKeys.h"

namespace pb::shop {
namespace {

// The shop builds its keys by name, as its buttons and chests pass them on
// ("2FIRST", "3SPEED"); each goes through the key list, and a name the list
// does not hold (a bus index out of range) reads as absent and is written
// nowhere.
int intAt(std::string_view name) {
    auto key = PrefKeys::listedInt(name);
    return key ? key->get() : 0;
}
void setIntAt(std::string_view name, int value) {
    if (auto key = PrefKeys::listedInt(name)) key->set(value);
}
int addIntAt(std::string_view name, int delta) {
    auto key = PrefKeys::listedInt(name);
    return key ? key->add(delta) : 0;
}

}  // namespace

bool validBus(int bus) {
    return bus >= 0 && bus < kBusCount;
}

std::string alterationName(int bus, int alteration) {
    // Anything but 1 or 2 has no name of its own, and the bus is checked before it indexes the
    // table. Bus 0 with alteration 1 gives "FLAMING"; bus 5 gives "DEFAULT".
    if (!validBus(bus) || alteration <= 0 || alteration > 2) return "DEFAULT";
    const BusNames& b = kBuses[static_cast<size_t>(bus)];
    return std::string(alteration == 1 ? b.first : b.second);
}

std::string busKey(int bus) {
    return std::string(keys::busBought(bus).name());
}

std::string alterationKey(int bus, int alteration) {
    // An alteration outside 0..2 takes the nearest key: 7 is read as 2, and -1 as 0.
    switch (std::clamp(alteration, 0, 2)) {
        case 1:
            return std::string(keys::busFIRST(bus).name());
        case 2:
            return std::string(keys::busSECOND(bus).name());
        default:
            return std::string(keys::busDEFAULT(bus).name());
    }
}

std::string levelKey(int bus, std::string_view param) {
    return std::to_string(bus) + std::string(param);
}

std::string chosenAlterationKey(int bus) {
    return std::string(keys::currentAlteration(bus).name());
}

bool busOwned(int bus) {
    return keys::busBought(bus).get() == keys::kBought;
}

bool alterationOwned(int bus, int alteration) {
    // Ownership is a stored string here; an unlisted key or any value other than kBought counts as
    // not owned.
    auto key = PrefKeys::listedString(alterationKey(bus, alteration));
    return key && key->get() == keys::kBought;
}

int chosenAlteration(int bus) {
    int a = keys::currentAlteration(bus).get();
    return a >= 0 && a <= 2 ? a : 0;
}

int level(int bus, std::string_view param) {
    // A stored 90 reads as 25 and a stored -4 as 0.
    return std::clamp(intAt(levelKey(bus, param)), 0, kTopLevel);
}

int raiseLevel(int bus, std::string_view param, int by) {
    // A negative step counts as 0, so a level never drops below what level() reads. Level 24
    // raised by 3 ends at 25.
    int next = std::clamp(level(bus, param) + std::max(0, by), 0, kTopLevel);
    setIntAt(levelKey(bus, param), next);
    return next;
}

int coins() {
    return std::max(0, keys::Coins.get());
}

bool spend(int price) {
    if (price < 0) return false;
    // The price is compared before it is taken, so the new balance lies between 0 and the old one.
    // With 100 coins, a price of 100 leaves 0, and 101 is refused with nothing written.
    int have = coins();
    if (have < price) return false;
    keys::Coins.set(have - price);
    return true;
}

void pay(int amount) {
    if (amount <= 0) return;
    // A balance stored below 0 is read as 0 by every purchase; paying starts from there.
    if (keys::Coins.get() < 0) keys::Coins.set(0);
    keys::Coins.add(amount);
}

int stock(std::string_view key) {
    return std::max(0, intAt(key));
}

void addStock(std::string_view key, int delta) {
    // A negative stock is reset before the addition, or the new chest would vanish into the debt:
    // -3 plus 1 must give 1, not -2.
    if (intAt(key) < 0) setIntAt(key, 0);
    int next = addIntAt(key, delta);
    // Taking more than there is ends at 0.
    if (next < 0) setIntAt(key, 0);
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
    // The balance and chest counts are given as stored, without the floor at 0 that coins() and
    // stock() apply, while the levels above are already clamped.
    return {{"coins", keys::Coins.get()},
            {"busesOwned", owned},
            {"chosenBus", keys::currentModel.get()},
            {"buses", buses},
            {"chests",
             {{"ordinary", keys::OrdinaryChestCount.get()},
              {"vip", keys::VipChestCount.get()},
              {"opened", keys::chestsOpened.get()}}}};
}

}  // namespace pb::shop
