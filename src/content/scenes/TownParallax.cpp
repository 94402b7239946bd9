/*
 * Gives the background groups of a town their parallax by matching group names against a fixed
 * table. Only direct children of "Background" are looked at, and a town without that group is left
 * unchanged.
 */
#include "content/scenes/TownParallax.h"

#include <map>
#include <string>

#include "platform/engine/SceneObject.h"
#include "scenery/ParallaxLayer.h"

namespace pb {

void addTownParallax(SceneObject& town) {
    // Keys must equal the group names exactly, since a group with no entry gets no layer. Factors
    // shrink from the sky to the near hills.
    static const std::map<std::string, Vec2> factors = {{"Sky", {1, 1}},
                                                        {"Stars", {0.9f, 0.9f}},
                                                        {"Moon", {0.9f, 0.9f}},
                                                        {"Clouds", {0.8f, 0.5f}},
                                                        {"Bats", {0.7f, 0.4f}},
                                                        {"FarTownRow", {0.5f, 0.15f}},
                                                        {"FarHills", {0.5f, 0.15f}},
                                                        {"NearHills", {0.3f, 0.08f}}};
    SceneObject* back = town.findChild("Background");
    if (!back) return;
    for (SceneObject* group : back->children())
        if (auto f = factors.find(group->name); f != factors.end())
            group->add<ParallaxLayer>().factor = f->second;
}

}  // namespace pb
