#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "prefs/PrefKeys.h"

namespace pb {

// A chest button of the menu shop. The empty ordinary chest can be filled by
// watching a rewarded advert: touching it marks the request, and the advert
// manager hands the chest over when the advert was watched to the end.
class BuyChest : public Component {
  public:
    IntKey ChestName = keys::OrdinaryChestCount;  // the key counting this chest kind
    // The chest advert was asked for (tested before the second chance's).
    static inline bool agreedToWatchAd = false;

    void onCreate() override { agreedToWatchAd = false; }
    // The advert was watched: one more chest, and the time it was watched.
    void AfterWatchingAd();
};

}  // namespace pb
