#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "progression/ShopRules.h"

namespace pb {

class Text;

// One alteration button of the upgrade page (DEFAULT, FIRST or SECOND of
// the open bus): buys the alteration for coins, then chooses it as the one
// the bus fires. Exactly one button of a bus shows CHOSEN.
class BuyAlteration : public Component {
  public:
    enum class ButtonType { CHOOSE = 0, PRICECOINS = 1, CHOSEN = 2 };
    enum class Alterations { DEFAULT = 0, FIRST = 1, SECOND = 2, All = 3 };

    // Scene data: the price for each bus (from the data folder), faces,
    // captions and one picture per bus.
    std::array<int, shop::kBusCount> prices{};
    std::string spriteChoose, spriteBuy;
    ObjectRef textChoose, textBuy;
    Ref<Text> priceText;  // inside textBuy
    Ref<Text> nameOfAbility;
    ObjectRef SELECTED;
    Alterations alteration = Alterations::DEFAULT;
    std::array<ObjectRef, shop::kBusCount> sprites;

    int price = 0;
    ButtonType buttonType = ButtonType::PRICECOINS;

    void onCreate() override;
    void onStart() override { OnStart(); }
    void onTouchReleasedAsButton() override;
    // Shows the alteration of the open bus (also on every page opening).
    void OnStart();
    void setButtonType(ButtonType type);
    std::string key() const;

  private:
    int index() const { return static_cast<int>(alteration); }
};

}  // namespace pb
