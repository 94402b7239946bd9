#pragma once

namespace pb {

// The energy count of a battle, which pays for abilities, sputniks and, from
// level 15 on, every shot. The counter on the screen (abilities/sputnikCount)
// owns it and names it as its own; the bus, the enemies and the coin drops
// below the abilities pay and add here.
struct EnergyCount {
    static inline int count = 0;
    // What the battle has paid with energy and what it has been given (coins,
    // the trickle, rewards), for the battle's summary.
    static inline int spent = 0;
    static inline int gained = 0;

    // Every payment and every gift goes through these, so that the summary
    // adds up.
    static void spend(int amount) {
        count -= amount;
        spent += amount;
    }
    static void add(int amount) {
        count += amount;
        gained += amount;
    }
};

}  // namespace pb
