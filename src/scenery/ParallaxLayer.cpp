/*
 * Places the layer each frame from its saved starting position, not its last one, so the camera's
 * offsets never add up.
 */
#include "scenery/ParallaxLayer.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"

namespace pb {

void ParallaxLayer::onStart() {
    home_ = transform().localPosition();
}

void ParallaxLayer::onFrame() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec2 c = cam->transform().position2D() - cameraAtRest;
    transform().setLocalPosition({home_.x + c.x * factor.x, home_.y + c.y * factor.y, home_.z});
}

}  // namespace pb
