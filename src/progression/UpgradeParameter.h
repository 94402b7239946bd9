#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Text;
class UiImage;

// One parameter button of the upgrade page: buys the next level of that
// parameter of the open bus, at 100 coins for level 0 and `difference` more
// for each level after it, up to 25.
class UpgradeParameter : public Component {
  public:
    enum class Parameters { HEALTH = 0, SPEED = 1, RELOADTIME = 2, BLASTRADIUS = 3, All = 4 };

    // Scene data.
    Parameters parameter = Parameters::HEALTH;
    int difference = 100;
    Ref<UiImage> fillSprite;
    Ref<Text> indicator;  // "7/25"
    Ref<Text> value;      // the price
    ObjectRef MAXEDOUT;

    int price = 100;

    static constexpr float kBarPerLevel = 0.04f;

    void onStart() override { OnStart(); }
    void onTouchReleasedAsButton() override;
    // Reads the open bus's level and shows it (also on every page opening).
    void OnStart();
    // The key of this parameter of the open bus ("2SPEED"); empty for All.
    std::string key() const;
    static int priceAt(int level, int difference) { return level * difference + 100; }

  private:
    int level() const;
    void SetInfos();
};

}  // namespace pb
