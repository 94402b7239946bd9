#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "state/EnergyCount.h"

namespace pb {

class Scene;
class Text;

// The energy counter of a battle: shows the count that pays for abilities,
// sputniks and, from level 15 on, every shot, and trickles in one unit every
// 10 seconds while the count is low.
class sputnikCount : public Component, public EnergyCount {
  public:
    // count, spent, gained, spend() and add() come from EnergyCount.

    Ref<Text> TEXT;
    float cooldown = 10;

    void onCreate() override;
    void onFrame() override;

    // The counter of the scene, if it has one, flashes.
    static void flashCounter(Scene& scene);

    // Flashes the counter: the first child's particles, the second child's "PLAY".
    void flash();

    static constexpr float kTrickleSeconds = 10;
    static constexpr int kTrickleBelowOrAt = 4;
};

}  // namespace pb
