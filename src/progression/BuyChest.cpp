#include "progression/BuyChest.h"

#include "platform/device/Device.h"
#include "prefs/PrefKeys.h"

namespace pb {

void BuyChest::AfterWatchingAd() {
    ChestName.add(1);
    keys::LastWatchedAd.set(Device::localDateTimeText());
}

}  // namespace pb
