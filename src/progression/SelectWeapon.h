#pragma once

#include "bus/BusController.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class UiImage;

// An item of the weapon selector (tag "itemWeapon"): pressed, it becomes the
// one marked and switches the weapon of the bus in the scene.
class SelectWeapon : public Component {
  public:
    BusController::Weapons weapon = BusController::Weapons::Bomb;
    Ref<UiImage> selectedSprite;
    Ref<BusController> busController;

    void onStart() override;
    void onPointerDown(const Pointer& p) override;
};

}  // namespace pb
