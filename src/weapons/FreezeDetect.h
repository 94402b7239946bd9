#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace pb {

// The ice a freezing beam leaves on the ground: for five seconds its trigger
// slows every enemy that walks onto it to a quarter of its speed, or freezes
// one that stands hitting, once per enemy at a time.
class FreezeDetect : public Component {
  public:
    std::string freezePrefab;  // the ice

    void onStart() override;
    void onTriggerBegin(Collider& other) override;

    void CreateNewFreeze(Vec3 place);
    Routine DisableCollision();

    static constexpr float kFreezeSeconds = 5;
    // A walking enemy keeps a quarter of its speed.
    static constexpr float kSlowShare = 0.75f;
};

}  // namespace pb
