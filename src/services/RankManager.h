#pragma once

#include <array>

#include "platform/engine/Component.h"

namespace pb {

// Experience and ranks. Every experience gain in the game goes through AddXP,
// which derives the rank and reports the two rank achievements. The totals live
// in the preference store ("currentXP", "currentRank"), so the operations are
// static and work whether or not the single instance exists in the scene.
class RankManager : public Component {
  public:
    static constexpr int kMaxRank = 10;
    // Total experience at which ranks 2 to 10 are reached (rank 1 starts at 0).
    static constexpr std::array<int, kMaxRank - 1> kRankThresholds{500,   1500,  3000,  5000, 7500,
                                                                   10000, 12500, 15000, 20000};
    static constexpr int kExperiencedXP = 10000;
    static constexpr int kLegendXP = 20000;

    static inline RankManager* instance = nullptr;

    void onCreate() override;
    void onDestroy() override;

    static void AddXP(int amount);
    // The total to reach for the next rank, by the stored rank (rank 10 repeats
    // its own); -1 with the line "ERROR RANK" for a stored rank outside 1..10.
    static int GetNextRankXP();
};

}  // namespace pb
