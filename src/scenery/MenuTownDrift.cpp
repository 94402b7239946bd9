/*
 * Moves its object along x on a sine of unscaled time, between -11.5 and 6.5 with the default
 * values.
 */
#include "scenery/MenuTownDrift.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"

namespace pb {

void MenuTownDrift::onFrame() {
    t_ += engine().clock().unscaledDeltaTime();
    float phase = 2 * std::numbers::pi_v<float> * t_ / period;
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({centreX + reach * std::sin(phase), p.y, p.z});
}

}  // namespace pb
