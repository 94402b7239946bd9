#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace pb {

// The burning patch a fire bomb or a wild-fire grenade leaves on the ground:
// two small fires beside the spot, and for five seconds its trigger burns
// every living enemy that walks into it.
class FireDetect : public Component {
  public:
    std::string firePrefab;  // one small fire

    void onStart() override;
    void onTriggerBegin(Collider& other) override;

    void Explode(Vec3 place);
    void CreateNewFire(bool isRight, Vec3 place);
    Routine DisableCollision();

    static constexpr float kBurnSeconds = 5;

  private:
    Vec3 firstChildPosition() const;
};

}  // namespace pb
