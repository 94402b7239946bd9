#pragma once

#include <string>
#include <vector>

#include "abilities/Abilities.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class BusController;
class ClipPlayer;
class Text;
class UiImage;

// One of the three ability buttons of the battle (tag "ItemAbility"; the
// object's name holds its slot digit). A press asks the bus to perform the
// ability of its slot. In a campaign it costs energy, by bus and slot; in
// deathmatch the price is hidden and any count will do, though it is still
// taken. After a successful activation all three buttons cool down together;
// a refused ability costs nothing and starts no cooldown. The count of
// activations in this battle is read by the results screen (a level won
// without any earns HARDCORE).
class SelectAbility : public Component {
  public:
    // Scene data.
    Abilities ability = Abilities::Defense;
    std::string ordinarySprite, spriteWhenReady;
    float cooldownTime = 10;
    Ref<UiImage> fillImage;
    Ref<Text> _price;
    Ref<ClipPlayer> countOfSputnik;  // on the energy counter: too little energy
    std::vector<ObjectRef> sprites;  // the ability's icon for each bus

    // State.
    int price = 0;
    Ref<UiImage> curImage;
    Ref<BusController> busController;
    float cooldown = 0;
    bool allowedToChoose = true;
    static inline int TimesAbilityActivated = 0;

    void onStart() override;
    void onFrame() override;
    void onPointerDown(const Pointer& p) override;

    // Charges the price and starts the shared cooldown.
    void SetCooldown();

    // The price by the slot digit in a button's name and the bus; 0 for a
    // name without a slot digit or a bus out of range.
    static int priceFor(const std::string& buttonName, int bus);
    // Whether a press now would be taken (for the pilot and the tests):
    // allowed, paid for, the battle running.
    bool ready() const;

  private:
    void activate();
    bool pressable() const;
    std::string shownSprite_;
};

}  // namespace pb
