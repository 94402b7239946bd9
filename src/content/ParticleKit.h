#pragma once

#include "platform/render/ParticleSettings.h"

namespace pb {

class Particles;
class Scene;
class SceneObject;

// Shorthands the effect templates share.
namespace fx {

using Settings = ParticleSettings;

// An emitter on a new child object, drawn at that layer and order.
Particles& emitter(Scene& s, SceneObject& parent, const char* name, Settings settings, int order,
                   const char* layer = "Default");
Particles& emitter(Scene& s, SceneObject& parent, const char* name, Settings settings,
                   const char* layer, int order);

// One burst of `count` particles at the start, spun at random, in world space;
// thrown out of a small circle when `circleRadius` is given.
Settings burst(const char* sprite, int count, Settings::Range life, Settings::Range speed,
               Settings::Range size, float circleRadius = 0);

// The colour, held until `holdUntil` of the life, then fading out.
Settings::Gradient fadeOut(Color c, float holdUntil = 0);

}  // namespace fx
}  // namespace pb
