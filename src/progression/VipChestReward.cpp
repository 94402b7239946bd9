/*
 * Adds one chest to the stock when a listed level is won with three stars and has no marker yet.
 */
#include "progression/VipChestReward.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "prefs/PrefKeys.h"
#include "progression/ShopRules.h"

namespace pb {

bool VipChestReward::pays(int level) const {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

bool VipChestReward::afterCampaignWin(int level, int stars) const {
    if (stars < 3 || !pays(level)) return false;
    IntKey marker = keys::VipChestLevel(level);
    // The marker's existence counts, not its value; setting it below blocks a second payment.
    if (marker.exists()) return false;
    marker.set(1);
    shop::addStock(keys::VipChestCount.name(), 1);
    Log::info("VIP CHEST FOR LEVEL " + std::to_string(level));
    return true;
}

}  // namespace pb
