#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The campaign panel's button of the mode carousel: chooses the campaign and
// slides on to the shop.
class PlayCampaign : public Component {
  public:
    // The level selection is the page shown.
    static inline bool currentPageIsLevelSelection = false;

    void onStart() override;
    void onTouchReleasedAsButton() override;

    // The slide from the modes to the shop both mode buttons play.
    static void slideToShop();
};

}  // namespace pb
