/*
 * Packs the component's settings and its current position into one stamp for the sprites its
 * layers select.
 */
#include "enemies/MakeStamp.h"

#include "platform/engine/Transform.h"

namespace pb {

void MakeStamp::makeStamp() {
    StampLayer::Stamp s;
    s.paint = Paint;
    s.position = transform().position2D();
    s.size = Size;
    s.angle = Angle;
    s.shape = Shape;
    s.color = Color;
    StampLayer::stamp(s, Layers.bits());
}

}  // namespace pb
