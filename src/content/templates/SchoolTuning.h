#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels/DefectManager.h"
#include "platform/engine/Math.h"

namespace pb {

// The battle's schools as data/schools.json tunes them, each value checked (a
// damaged one is a line and its default), with each building's footprint from
// the top-level "size" of its layout.
struct SchoolTuning {
    struct Place {
        std::string name, layout;
        float x = 0;
        Vec2 size{4, 4.5f};  // the building's collider
    };
    float groundY = -5;
    std::vector<Place> schools;
    std::string layer = "Scenery";
    std::string blockLayer = "IgnorePlayerAndEnemyAndBomb";
    float blockMass = 0.4f, blockFriction = 0.7f, blockBounciness = 0.2f;
    float blockAngularDamping = 0.8f, blockShrink = 0.85f;
    DefectManager::Range pushX{0.5f, 1.6f}, pushY{0.8f, 2.2f}, spin{120, 360};
    std::map<std::string, Vec2> blockPixels;
    std::vector<std::pair<std::string, float>> cracks;
    std::string kidTemplate = "SchoolKid";
    float kidScale = 2.3f;
    int kidOrder = 9;
    float kidFrame = 0.1f;
    float upperLaneY = -0.3f, lowerLaneY = -0.62f;

    static SchoolTuning read(const std::string& asset = "data/schools.json");
};

}  // namespace pb
