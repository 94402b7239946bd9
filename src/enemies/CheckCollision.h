#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Enemy;

// The enemy's body against the bus: a box around this object (the enemy's
// centre) that blows the enemy up, and hurts the bus, when the bus flies into
// it.
class CheckCollision : public Component {
  public:
    Ref<Enemy> logicObject;          // the enemy it belongs to
    std::string ExplosionOnContact;  // the explosion's template
    ObjectRef bus;                   // found before the first frame when not set
    bool bombCreated = false;
    Vec2 overlapVector{1.3f, 2};  // the size of the contact box

    void onStart() override;
    void onFrame() override;

    static constexpr float kBusDamage = 100;
    static constexpr float kKachokBusDamage = 300;
    static constexpr float kDirectorBusDamage = 2000;

  private:
    void explode();
};

}  // namespace pb
