#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Scene;
class Text;

// The energy counter of a battle: shows the count that pays for abilities,
// sputniks and, from level 15 on, every shot, and trickles in one unit every
// 10 seconds while the count is low.
class sputnikCount : public Component {
  public:
    static inline int count = 0;
    // What the battle has paid with energy and what it has been given (coins,
    // the trickle, rewards), for the battle's summary.
    static inline int spent = 0;
    static inline int gained = 0;

    Ref<Text> TEXT;
    float cooldown = 10;

    void onCreate() override;
    void onFrame() override;

    // Every payment and every gift goes through these, so that the summary
    // adds up.
    static void spend(int amount);
    static void add(int amount);

    // The counter of the scene, if it has one, flashes.
    static void flashCounter(Scene& scene);

    // Flashes the counter: the first child's particles, the second child's "PLAY".
    void flash();

    static constexpr float kTrickleSeconds = 10;
    static constexpr int kTrickleBelowOrAt = 4;
};

}  // namespace pb
