#pragma once

#include "platform/engine/Math.h"

namespace pb {

class SceneObject;

// The holder of the bus templates (bus/BusManager), as the battle set-up uses
// it to place the chosen bus. The bus sits above the shared battle state it
// reads, so the set-up reaches the holder through this.
class IBusSpawner {
  public:
    virtual ~IBusSpawner() = default;
    // Spawns bus `index` at `position` under `parent`; nullptr when there is
    // no such template.
    virtual SceneObject* spawnBus(int index, Vec3 position, SceneObject* parent) = 0;
};

}  // namespace pb
