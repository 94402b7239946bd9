#pragma once

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace pb {

// What every shop component shares: the fixed names of the buses and their
// alterations, the keys of the store they live under, and the guarded money
// and level arithmetic. The store may hold anything (a negative or huge
// balance, a level of 90, a string where a number belongs); no purchase here
// makes "Coins" negative or wraps it round, and no level goes past the top.
namespace shop {

constexpr int kBusCount = 5;
constexpr int kTopLevel = 25;
// The upgrade parameters in their stored order (the `Parameters` numbers).
constexpr std::array<std::string_view, 4> kParameters = {"HEALTH", "SPEED", "RELOADTIME",
                                                         "BLASTRADIUS"};
constexpr std::array<std::string_view, 3> kAlterationKeys = {"DEFAULT", "FIRST", "SECOND"};

struct BusNames {
    std::string_view name, first, second;
};
constexpr std::array<BusNames, kBusCount> kBuses = {
    BusNames{"SCHOOL", "FLAMING", "SPLITTING"}, BusNames{"AIRPORT", "AIMING", "GIANT"},
    BusNames{"MODERN", "LONGER", "FREEZING"}, BusNames{"ICE CREAM", "UNBOXING", "SPLITTING"},
    BusNames{"INCREDIBLE", "MORE", "WILDFIRE"}};

bool validBus(int bus);
// The name shown for alteration 0..2 of a bus ("DEFAULT" for 0).
std::string alterationName(int bus, int alteration);

std::string busKey(int bus);                            // "2"
std::string alterationKey(int bus, int alteration);     // "2FIRST"
std::string levelKey(int bus, std::string_view param);  // "2HEALTH"
std::string chosenAlterationKey(int bus);               // "2currentAlteration"

bool busOwned(int bus);
bool alterationOwned(int bus, int alteration);
// The chosen alteration, 0 when the stored one is not 0..2.
int chosenAlteration(int bus);
// The stored upgrade level read within 0..25.
int level(int bus, std::string_view param);
// One level more, never past 25; returns the new level.
int raiseLevel(int bus, std::string_view param, int by);

// The balance as a purchase sees it: a stored value below 0 is 0.
int coins();
// Takes `price` coins when the balance holds that much (a negative price is
// refused); true when it did.
bool spend(int price);
// Pays coins, stopping at the top of the int range.
void pay(int amount);

// A chest stock as the buttons see it (below 0 is none).
int stock(std::string_view key);
void addStock(std::string_view key, int delta);

// For --state: coins, buses owned and chosen, alterations, levels, stocks.
nlohmann::json stateJson();

}  // namespace shop
}  // namespace pb
