#include "progression/BuyChest.h"

#include "platform/device/Device.h"
#include "platform/store/PreferenceStore.h"

namespace pb {

void BuyChest::AfterWatchingAd() {
    Prefs::setInt(ChestName, Prefs::getInt(ChestName) + 1);
    Prefs::setString("LastWatchedAd", Device::localDateTimeText());
}

}  // namespace pb
