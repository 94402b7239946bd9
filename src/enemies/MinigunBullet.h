#pragma once

#include "platform/engine/Component.h"

namespace pb {

// A minigun bullet: flies straight along its own x axis and is gone after a
// short flight. It hurts nobody by itself; what it touches may react to its
// name ("MINIGUN").
class MinigunBullet : public Component {
  public:
    float speed = 22;        // world units per second
    float lifetime = 0.35f;  // seconds

    void onStart() override;
};

}  // namespace pb
