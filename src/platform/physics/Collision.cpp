/*
 * Reaches the other side's object and body through other, which must be set.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

namespace pb {

SceneObject& Collision::otherObject() const {
    return other->object();
}

Body* Collision::otherBody() const {
    return other->attachedBody();
}

}  // namespace pb
