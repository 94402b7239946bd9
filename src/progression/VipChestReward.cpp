#include "progression/VipChestReward.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "progression/ShopRules.h"

namespace pb {

bool VipChestReward::pays(int level) const {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

bool VipChestReward::afterCampaignWin(int level, int stars) const {
    if (stars < 3 || !pays(level)) return false;
    std::string marker = "VipChestLevel" + std::to_string(level);
    if (Prefs::hasKey(marker)) return false;
    Prefs::setInt(marker, 1);
    shop::addStock("VipChestCount", 1);
    Log::info("VIP CHEST FOR LEVEL " + std::to_string(level));
    return true;
}

}  // namespace pb
