#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The Big enemy's aim, on its hips. The aiming and the minigun come with the
// Big enemy itself; its death already switches this off.
class ShootEnemy1 : public Component {};

}  // namespace pb
