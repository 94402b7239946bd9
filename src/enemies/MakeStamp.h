#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Color.h"
#include "platform/render/StampLayer.h"

namespace pb {

// A mark an enemy leaves on the destructible scenery (blood on the road and
// the school walls) when it dies with a stamp, centred on this object.
class MakeStamp : public Component {
  public:
    LayerMask Layers = LayerMask::all();  // which destructible sprites
    StampLayer::Paint Paint = StampLayer::Paint::Paint;
    std::string Shape;  // the sprite whose picture is the stamp's shape
    pb::Color Color = pb::Color::white();
    Vec2 Size{1, 1};  // world units
    float Angle = 0;  // degrees

    // Stamps once.
    void makeStamp();
};

}  // namespace pb
