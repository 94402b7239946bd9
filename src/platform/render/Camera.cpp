/*
 * Keeps the enabled cameras in one shared list, picks the main one from it, and holds the single
 * screen size that they all use for their views.
 */
#include "platform/render/Camera.h"

#include "platform/engine/SceneObject.h"

namespace pb {

namespace {
uint64_t g_cameraCount = 0;
Vec2 g_screen{1280, 720};
}  // namespace

Camera::List& Camera::cameras() {
    static List list;
    return list;
}

Camera::Camera() : creation_(++g_cameraCount) {}

// Removes the camera here too, so the list cannot keep a pointer to a destroyed one.
Camera::~Camera() {
    cameras().remove(this);
}

void Camera::onEnable() {
    cameras().add(this);
}

void Camera::onDisable() {
    cameras().remove(this);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : cameras().items()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->object().tag == kMainTag) return c;
        // A lower creation number means made earlier, so the result does not depend on list order.
        if (!first || c->creation_ < first->creation_) first = c;
    }
    return first;
}

CameraView Camera::view(Vec2 screen) const {
    return CameraView::fit(center(), halfHeight, screen);
}

Vec2 Camera::center() const {
    return transform().position2D();
}

Vec2 Camera::screenSize() {
    return g_screen;
}

void Camera::setScreenSize(Vec2 pixels) {
    g_screen = pixels;
}

}  // namespace pb
