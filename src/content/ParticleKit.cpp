#include "content/ParticleKit.h"

#include <algorithm>

#include "platform/engine/Scene.h"
#include "platform/render/Particles.h"

namespace pb::fx {

Particles& emitter(Scene& s, SceneObject& parent, const char* name, Settings settings, int order,
                   const char* layer) {
    SceneObject& o = s.create(name, &parent);
    auto& p = o.add<Particles>(std::move(settings));
    p.setSortingLayer(layer);
    p.setOrderInLayer(order);
    return p;
}

Particles& emitter(Scene& s, SceneObject& parent, const char* name, Settings settings,
                   const char* layer, int order) {
    return emitter(s, parent, name, std::move(settings), order, layer);
}

Settings burst(const char* sprite, int count, Settings::Range life, Settings::Range speed,
               Settings::Range size, float circleRadius) {
    Settings s;
    s.sprite = sprite;
    s.looping = false;
    s.duration = life.max;
    s.rateOverTime = 0;
    s.bursts = {{0, count, count, 1, 0.1f}};
    s.startLifetime = life;
    s.startSpeed = speed;
    s.startSize = size;
    s.startRotation = {0, 360};
    s.space = Settings::Space::World;
    // A one-off burst never needs a big pool.
    s.maxParticles = std::max(count * 2, 32);
    if (circleRadius > 0) {
        s.shape = Settings::Shape::Circle;
        s.radius = circleRadius;
    }
    return s;
}

Settings::Gradient fadeOut(Color c, float holdUntil) {
    Settings::Gradient g;
    g.keys = {{0, c}};
    if (holdUntil > 0) g.keys.push_back({holdUntil, c});
    g.keys.push_back({1, c.withAlpha(0)});
    return g;
}

}  // namespace pb::fx
