#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"

namespace pb {

class ContentKit;
class Engine;
class Scene;
class SceneObject;

// The tuning of the sputniks, their energy coins and the battle's item and
// ability buttons, from data/energy.json, each value checked.
struct EnergyTuning {
    std::vector<Vec2> places{{-12.2f, 2.7f}, {-5.f, 2.7f}, {0.6f, 2.7f}};
    float sputnikScale = 1.1f;
    float bobHeight = 0.12f, bobSeconds = 2.6f, blinkSeconds = 1.1f;
    std::vector<std::pair<Color, Vec2>> lights;
    float coinRadius = 0.34f, coinScale = 0.75f, coinSpinSeconds = 0.9f;
    int coinOrder = 40;
    float sputnikButtonCooldown = 1.5f;
    std::array<float, 3> abilityCooldowns{12, 10, 8};

    static EnergyTuning read(const std::string& asset = "data/energy.json");
};

// "Sputnik" (the placed satellite, bobbing, its lights blinking) and
// "EnergyCoin" (the coin it drops, spinning and glowing).
std::shared_ptr<const EnergyTuning> registerEnergyTemplates(Engine& engine,
                                                            const std::shared_ptr<ContentKit>& kit);

// The three free places of the battle's sky.
void buildSputnikPlaces(Scene& scene, const EnergyTuning& tuning);

// The battle's controls for energy, on pictures the layout placed: the
// counter's flash and its shake when energy is short, the sputnik button
// (its "n/3", price and cooldown) and an ability button of a slot (its icon
// for each bus, price and cooldown fill).
void fitEnergyCounter(Scene& scene, SceneObject& counter);
void fitSputnikButton(Scene& scene, SceneObject& button, SceneObject& counter,
                      const EnergyTuning& tuning);
void fitAbilityButton(Scene& scene, SceneObject& button, int slot, SceneObject& counter,
                      const EnergyTuning& tuning);

}  // namespace pb
