/*
 * Sets an object's height once at start, leaving x and z unchanged.
 */
#include "weapons/SitOnGround.h"

#include "platform/engine/SceneObject.h"
#include "weapons/GroundLine.h"

namespace pb {

void SitOnGround::onStart() {
    Vec3 p = transform().position();
    transform().setPosition({p.x, GroundLine::heightUnder(p.xy()) + lift, p.z});
}

}  // namespace pb
