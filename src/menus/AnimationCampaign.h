#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Animator;

// The campaign panel's little show: the bus drops bombs on the town three
// times, and each time another star lights up with a firework.
class AnimationCampaign : public Component {
  public:
    Ref<Animator> characters;
    std::string projectile;  // template
    ObjectRef point;
    ObjectRef level1, level2, level3;
    std::string firework;  // template

    void onStart() override { startRoutine(Show()); }

  private:
    Routine Show();
    SceneObject* spawnAt(const std::string& templateName, SceneObject* at);
};

}  // namespace pb
