#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "progression/ShopRules.h"

namespace pb {

class Text;
class UiParticles;

// The content of the chest window: when it is enabled it draws one prize for
// the chest being opened and shows it. An ordinary chest gives coins or
// upgrades of the buses owned; a VIP chest gives a bus not yet owned or an
// alteration of a bus owned (or, with nothing left to win, 5000 coins).
class ChestController : public Component {
  public:
    // Scene data.
    Ref<Text> text;  // the window's title
    std::string Coins_;
    std::array<std::string, 4> upgradesParameters;  // HEALTH, SPEED, RELOADTIME, BLASTRADIUS
    std::array<std::string, shop::kBusCount> buses;
    std::string alterations;
    Ref<UiParticles> fountain;
    float previewScale = 0.6f;  // the bus shown inside an upgrade or alteration prize

    ObjectRef currentPrize;
    bool ToAnimateDropUpgrade = false;
    float initialAmount = 0, finalAmount = 0;
    static inline float t = 0;

    static constexpr int kNothingLeftCoins = 5000;
    static constexpr float kBarPerLevel = 0.04f;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    void DropCoins(int value);
    void DropUpgrade(const std::string& parameterName, int value);
    void DropBus(int id);
    void DropAlteration(const std::string& altName);
    // The upgrade a chest gives a level: +3 up to 14, +2 up to 19, then +1.
    static int upgradeAmount(int level) { return level <= 14 ? 3 : level <= 19 ? 2 : 1; }

  private:
    void drawVip();
    void drawOrdinary();
    SceneObject* spawnPrize(const std::string& name);
    void addPreview(SceneObject* under, int bus);
    void setTitle(const char* title);
};

}  // namespace pb
