#pragma once

#include <vector>

namespace pb {

// How VIP chests are earned: the first three-star win of a campaign level
// that brings a new enemy kind pays one VIP chest (from the sixth level on,
// so the first buses are still bought with coins). A level pays it once;
// "VipChestLevel" + level marks it paid.
class VipChestReward {
  public:
    // Scene data (from the data folder): the levels that pay.
    std::vector<int> levels = {6, 9, 13, 18, 21, 25, 29, 33, 37, 40};

    // Called by the results screen after a campaign win; true when it paid.
    bool afterCampaignWin(int level, int stars) const;
    bool pays(int level) const;
};

}  // namespace pb
