#include "weapons/ScreenShake.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace pb {

void ScreenShake::onStart() {
    if (Camera* cam = Camera::main()) camera_ = &cam->object();
}

void ScreenShake::withdraw() {
    SceneObject* cam = camera_.get();
    if (!cam) return;
    // If something else has placed the camera since, that placement stands.
    if (cam->transform().localPosition() == left_)
        cam->transform().setLocalPosition(left_ - applied_);
    applied_ = {};
}

void ScreenShake::onFrame() {
    if (done_) return;
    age_ += engine().clock().deltaTime();
    withdraw();
    SceneObject* cam = camera_.get();
    if (!cam || age_ >= seconds) {
        done_ = true;
        return;
    }
    // Two unrelated swings make a shake rather than a wobble; it dies away.
    float fade = 1 - age_ / seconds;
    float phase = age_ * frequency * 2 * std::numbers::pi_v<float>;
    applied_ = Vec3{std::sin(phase), std::cos(phase * 1.37f) * 0.8f, 0} * (amplitude * fade);
    left_ = cam->transform().localPosition() + applied_;
    cam->transform().setLocalPosition(left_);
}

void ScreenShake::onDisable() {
    withdraw();
    done_ = true;
}

}  // namespace pb
