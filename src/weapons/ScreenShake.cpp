#include "weapons/ScreenShake.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace pb {

ScreenShake::Shared& ScreenShake::shared() {
    static Shared s;
    return s;
}

void ScreenShake::onEnable() {
    Shared& s = shared();
    if (std::find(s.running.begin(), s.running.end(), this) == s.running.end())
        s.running.push_back(this);
}

void ScreenShake::onDisable() {
    Shared& s = shared();
    std::erase(s.running, this);
    if (s.running.empty()) withdraw();
}

void ScreenShake::withdraw() {
    Shared& s = shared();
    SceneObject* cam = s.camera.get();
    // If something else has placed the camera since, that placement stands.
    if (cam && s.applied && cam->transform().localPosition() == s.left)
        cam->transform().setLocalPosition(s.base);
    s.applied = false;
}

Vec3 ScreenShake::nudge(double now) const {
    float age = static_cast<float>(now - started_);
    if (age >= seconds) return {};
    // Two unrelated swings make a shake rather than a wobble; it dies away.
    float fade = 1 - age / seconds;
    float phase = age * frequency * 2 * std::numbers::pi_v<float>;
    return Vec3{std::sin(phase), std::cos(phase * 1.37f) * 0.8f, 0} * (amplitude * fade);
}

void ScreenShake::onFrame() {
    const Clock& clock = engine().clock();
    if (started_ < 0) started_ = clock.time();
    Shared& s = shared();
    // The first shake to run in a frame moves the camera for all of them.
    if (s.applied && s.frame == clock.frameCount()) return;
    s.frame = clock.frameCount();
    withdraw();
    Camera* main = Camera::main();
    s.camera = main ? &main->object() : nullptr;
    SceneObject* cam = s.camera.get();
    if (!cam) return;
    Vec3 total{};
    bool any = false;
    for (ScreenShake* shake : s.running) {
        if (shake->started_ < 0) shake->started_ = clock.time();
        if (clock.time() - shake->started_ >= shake->seconds) continue;
        total += shake->nudge(clock.time());
        any = true;
    }
    if (!any) return;
    s.base = cam->transform().localPosition();
    s.left = s.base + total;
    s.applied = true;
    cam->transform().setLocalPosition(s.left);
}

}  // namespace pb
