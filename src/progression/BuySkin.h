#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "progression/ShopRules.h"

namespace pb {

class Text;

// The button of a shop page: buys the page's bus for coins and, once it is
// owned, chooses it as the bus the player flies and leads on (to the level
// selection, or into a deathmatch). Its grandparent, the page, is named by
// the bus index.
class BuySkin : public Component {
  public:
    // CHOOSE and PRICECOINS are the faces in use; the others name faces the
    // button never takes.
    enum class ButtonType { CHOOSE = 0, PRICECOINS = 1, CHOSEN = 2 };
    struct BusInfo {
        ObjectRef placeToSpawnModel;
        Ref<Text> nameOfTheBus;
        int price = 0;
        int busIndex = 0;
        std::string modelOfTheBus;  // template
    };

    // Scene data: the price of every bus (from the data folder), the faces.
    std::array<int, shop::kBusCount> prices{};
    std::string sprites_CHOOSE, sprites_PRICECOINS;
    ObjectRef texts_CHOOSE, texts_PRICECOINS;
    Ref<Text> priceText;
    ObjectRef SELECTED;
    ObjectRef upgradeButton;  // the page's upgrade button

    ButtonType buttonType = ButtonType::CHOOSE;
    BusInfo busInfo;
    ObjectRef Content;
    bool startedProcessing = false;
    bool isChosen = false;

    void onStart() override;
    void onFrame() override;
    void onTouchReleasedAsButton() override;
    void setButtonType(ButtonType type);

  private:
    bool owned() const;
    void buy();
    void choose();
};

}  // namespace pb
