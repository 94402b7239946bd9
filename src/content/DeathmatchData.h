#pragma once

#include <array>
#include <string>

#include "levels/DeathmatchLevelController.h"
#include "levels/DeathmatchSpawner.h"
#include "levels/RCONTROL.h"
#include "platform/engine/Math.h"

namespace pb {

// The deathmatch run as data/deathmatch.json describes it.
struct DeathmatchData {
    DeathmatchSpawner::Rules spawner;
    DeathmatchLevelController::Rules waves;
    Vec2 left{-20.7f, -4.4f}, right{15.8f, -4.4f};
    Vec2 leftClose{-13.5f, -4.4f}, rightClose{8.7f, -4.4f};
    std::string appearEffect, wipedOutEffect;
};

// The rush scene as data/rush.json describes it.
struct RushData {
    RCONTROL::Rules rules;
    float timeLimit = 50;
    std::array<std::string, 5> templates;
    std::string explosion, tankExplosion;
};

// Read through the content toolkit (once per engine, by the battle scene): a missing or damaged
// file, or a wrong value in it, is one line each; a wrong number falls back to the standard one, a
// wrong table entry is left out (a run without kinds still times its waves, it only spawns
// nothing).
DeathmatchData readDeathmatchData();
RushData readRushData();

// The same from text, for tests; `file` names it in the error lines.
DeathmatchData parseDeathmatchData(const std::string& text, const std::string& file);
RushData parseRushData(const std::string& text, const std::string& file);

}  // namespace pb
