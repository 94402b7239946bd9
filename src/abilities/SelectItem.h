#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class ClipPlayer;
class Text;
class UiImage;

// The sputnik button of a campaign battle. A press buys a sputnik and places
// it at a free place in the sky, at rising prices (4, 6, 8); three at most.
// The count placed in this battle is read by the results screen (more than
// two earn COLLECTOR).
class SelectItem : public Component {
  public:
    // Scene data.
    Ref<UiImage> fillImage;          // cooldown indicator
    Ref<ClipPlayer> countOfSputnik;  // on the energy counter: too little energy
    Ref<Text> indicator;             // "n/3"
    Ref<Text> price;
    std::string ordinarySprite, spriteWhenReady;
    float cooldownTime = 1;

    // State.
    bool isFull = false;
    Ref<UiImage> curImage;
    static inline int putniksSetted = 0;
    std::vector<ObjectRef> gos;  // the free places found at the last press
    int priceForSputnik = 4;
    float cooldown = 0;
    bool allowedToSet = true;

    void onCreate() override;
    void onFrame() override;
    void onPointerDown(const Pointer& p) override;

    // Places a sputnik at a random free place; at the free place of that index.
    void chooseThePlace();
    void chooseThePlace(int place);
    void SetNewPrice();

    // The price of the next sputnik after `placed` ones (0 once all are placed).
    static int priceAfter(int placed);
    static constexpr int kPlaces = 3;

  private:
    void placeAt(int place, bool random);
    bool pressable() const;
    std::string shownSprite_;
};

}  // namespace pb
