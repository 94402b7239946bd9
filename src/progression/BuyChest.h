#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Text;

// A chest button of the menu shop, bound to a stock in the store by its
// ChestName: "OrdinaryChestCount" or "VipChestCount". With stock it opens
// the chest window, which draws the prize. The empty ordinary chest offers
// one free chest for a rewarded advert, at most once every 30 minutes: the
// advert manager hands it over when the advert was watched to the end.
class BuyChest : public Component {
  public:
    // Scene data.
    std::string ChestName;  // the preference key of this chest's stock
    Ref<Text> description;
    std::string OpenSprite, BuySprite;
    ObjectRef OpenText, BuyText;
    ObjectRef chestOpeningWindow;  // found by its tag "ChestOpeningWindow"

    static inline bool VipOpened = false;
    static inline bool isReadyToWatchAd = false;
    // The chest advert was asked for (tested before the second chance's).
    static inline bool agreedToWatchAd = false;

    static constexpr int kAdvertMinutes = 30;

    void onCreate() override;
    void onStart() override;
    void onTouchReleasedAsButton() override;
    void ChangeButton(bool changeToOpen);
    // The advert was watched: one more chest, and the time it was watched.
    void AfterWatchingAd();
    bool isVip() const { return ChestName.find("Vip") != std::string::npos; }

    // Switches the touch of every shop button (the chest window is open or shut).
    static void SetButtonCollidersShop(bool enable);
    // Whether 30 minutes have passed since the stored "LastWatchedAd". A value
    // that is not a time, or lies more than a day ahead (a changed clock),
    // counts as long ago, with one line.
    static bool advertWaitOver();

  private:
    int stock() const;
    void setTouchable(bool on);
    SceneObject* adMarker() const { return object().child(2); }
};

}  // namespace pb
