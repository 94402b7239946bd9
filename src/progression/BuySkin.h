#pragma once

#include <array>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Text;
class UiImage;

// The button of a shop page: chooses the page's bus when it is owned and
// leads on (to the level selection, or into a deathmatch). Its grandparent,
// the page, is named by the bus index.
class BuySkin : public Component {
  public:
    enum class ButtonType { CHOOSE = 0, PRICECOINS = 1 };
    struct BusInfo {
        ObjectRef placeToSpawnModel;
        Ref<Text> nameOfTheBus;
        int price = 0;
        int busIndex = 0;
    };
    // Fixed with the game: the name shown and the price of each bus.
    struct TableRow {
        std::string_view name;
        int price;
    };
    static constexpr std::array<TableRow, 5> kBuses = {
        TableRow{"SCHOOL", 0}, TableRow{"AIRPORT", 15000}, TableRow{"MODERN", 25000},
        TableRow{"ICE CREAM", 35000}, TableRow{"INCREDIBLE", 50000}};

    std::string sprites_CHOOSE, sprites_PRICECOINS;
    ObjectRef texts_CHOOSE, texts_PRICECOINS;
    Ref<Text> priceText;
    ButtonType buttonType = ButtonType::CHOOSE;
    BusInfo busInfo;
    ObjectRef SELECTED;
    ObjectRef Content;
    bool startedProcessing = false;
    bool isChosen = false;

    void onStart() override;
    void onFrame() override;
    void onTouchReleasedAsButton() override;
    void setButtonType(ButtonType type);

  private:
    bool owned() const;
};

}  // namespace pb
