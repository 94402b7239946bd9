/*
 * Re-fits each rope every frame by placing, turning and stretching its sprite between two points
 * converted to world space.
 */
#include "bus/ParachuteRopes.h"

#include <cmath>

namespace pb {

void ParachuteRopes::onFrame() {
    SceneObject* c = canopy.get();
    SceneObject* b = bus.get();
    if (!c || !b) return;
    for (const Rope& r : ropes) {
        SceneObject* rope = r.rope.get();
        if (!rope) continue;
        Vec2 top = c->transform().toWorld2D(r.onCanopy);
        Vec2 bottom = b->transform().toWorld2D(r.onBus);
        Vec2 d = bottom - top;
        float length = d.length();
        // Ends this close give no usable direction, so the rope keeps its last pose. With d = (1,
        // -1) the angle below is atan2(1, 1), 45 degrees.
        if (length < 1e-4f) continue;
        rope->transform().setPosition2D(top);
        // The sprite's own down axis, (0, -1), turned to point at the tie.
        rope->transform().setRotation2D(std::atan2(d.x, -d.y) * kRadToDeg);
        Vec3 s = rope->transform().localScale();
        rope->transform().setLocalScale({s.x, length, s.z});
    }
}

}  // namespace pb
