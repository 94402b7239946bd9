#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace pb {

// A placed sputnik. In every 12 s cycle of its life it drops one energy coin
// 1.5 to 3.5 s into the cycle and, by chance when more sputniks share the
// sky, one more 7.5 to 9.5 s into it. The first sputnik of a battle starts
// with three coins in a row. Nothing drops while the count is above 25.
class Sputnik : public Component {
  public:
    std::string Coin = "EnergyCoin";
    float cooldownTimeFirstWay = 2, cooldownTimeSecondWay = 8;
    float cooldownFirstWay = 0, cooldownSecondWay = 0;
    bool readyToDrop1 = true, readyToDrop2 = true;
    bool ToDropOrdinary = true;

    // Coins dropped by the sputniks of this battle (reset with the count).
    static inline int coinsDropped = 0;

    void onCreate() override;
    void onFrame() override;

    Routine FirstWay();
    void DropCoin();

    static constexpr float kCycle = 12;
    static constexpr int kDropAtOrBelow = 25;
};

}  // namespace pb
