#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Animator;
class Text;

// The deathmatch panel's little show: the bus bombs two enemies, wave after
// wave, and the wave count goes up.
class AnimationDeathmatch : public Component {
  public:
    Ref<Animator> characters;
    std::string particle, blood;  // templates
    ObjectRef enemy0, enemy1;
    int wavecount = 1;
    Ref<Text> text;

    // How much bigger the bursts come out over each enemy, in the panel's
    // scale units (hundredths).
    static constexpr float kGrowFirst = 25, kGrowSecond = 20;

    void onStart() override { startRoutine(Show()); }

  private:
    Routine Show();
    void burst(SceneObject* at, float grow);
};

}  // namespace pb
