#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class BuySkin;

// The button of a bus page that opens the bus's upgrade page: the bus shown
// large, its four parameters to buy levels of and its three alterations.
// Grey and deaf while the bus is not owned. The statics tell the other shop
// buttons and the back button which bus's page is (or was last) open.
class UpgradeButton : public Component {
  public:
    Ref<BuySkin> buySkin;
    ObjectRef shop, upgradeBack, upgradeBackGround, upgradeStatistics, upgradePoint,
        abilitiesButton;
    std::vector<ObjectRef> upgradeParameterButtons, buyAlteraionButtons;
    int thisBusIndex = 0;
    bool isClickable = true;

    static inline int currentBusIndex = 0;
    static inline bool currentPageIsUpgrade = false;
    static inline ObjectRef createdBus;

    static constexpr float kGrey = 0.8f;
    // How much larger bus 4's launcher parts are shown.
    static constexpr float kBiggerFire = 0.3f;

    void onStart() override;
    void onTouchReleasedAsButton() override;
    // The bus was bought or won: the button reacts and is white again.
    void ActivateButton();

  private:
    void CreateBus();
    void setTouchable(bool on, float colour);
};

}  // namespace pb
