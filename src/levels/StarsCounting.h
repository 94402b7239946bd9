#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "prefs/PrefKeys.h"

namespace pb {

class Text;

// A star panel: shows the stars it stands for one after another and pays for
// the improvement over the level's stored count ("S" + the level), once.
class StarsCounting : public Component {
  public:
    // Scene data.
    int starscount = 1;  // the stars this panel stands for, 1 to 3
    Ref<Text> RT;        // the reward text
    ObjectRef RCT;       // shown instead when there is nothing to pay
    ObjectRef AnimationCoins;
    Ref<Text> PlusCoins;
    ObjectRef Star1, Star2, Star3;

    IntKey NameStarsLevel = keys::starsCountedOnLevel(1);
    int paid = -1;  // what the panel paid (-1 before it looked)

    static constexpr float kStarInterval = 0.5f;

    // The coins for going from `stored` stars to `stars`; 0 when it is no
    // improvement.
    static int rewardFor(int stars, int stored);

    void onCreate() override;
    void onStart() override;

  private:
    Routine IShowStars();
    void checkReward();
};

}  // namespace pb
