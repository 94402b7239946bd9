#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// Makes a school's damage visible step by step: at each tenth of health lost
// blocks tumble off the walls, windows break, people call for help from the
// windows, fires light, and the centre school loses its clock and its sign.
// Each step acts once and is never undone; a list that has run out simply
// has nothing more to show.
class DefectManager : public Component {
  public:
    // Scene data.
    std::vector<ObjectRef> Fire;         // fire effects not yet lit
    std::vector<ObjectRef> FireInitial;  // every fire effect
    ObjectRef Container;                 // parent of the falling blocks
    std::vector<ObjectRef> Blocks;       // blocks not yet shown
    std::array<bool, 10> done{};         // thresholds already passed
    std::vector<ObjectRef> Windows;      // unbroken windows: "Window" and "WindowBroken" parts
    std::vector<ObjectRef> Enviroment;   // window scenes: "SOS" figures and "Light"s
    bool isCenter = false;
    ObjectRef Clock, DestroyedClock, Tab, DestroyedTab, WindowSmash1, WindowSmash2;

    // Cracks in the walls, each shown the first time the health is at or
    // below its percentage.
    std::vector<std::pair<float, ObjectRef>> Cracks;

    // How a block leaves the wall once shown, if it has a body: a push away
    // from the school's middle and a spin, drawn for every block.
    struct Range {
        float min = 0, max = 0;
    };
    Range blockPushX{0.4f, 1.2f};  // world units per second, outwards
    Range blockPushY{0.5f, 1.5f};  // upwards
    Range blockSpin{90, 300};      // degrees per second, either way

    // The thresholds, in percent of health, in the order they act.
    static constexpr int kThresholds = 9;
    static constexpr float kFirstThreshold = 90;
    static constexpr float kThresholdStep = 10;
    static constexpr int kBlocksPerStep = 3;
    // A window scene that draws 0 in [0, kSosDraw) goes dark instead of
    // waving for help.
    static constexpr int kSosDraw = 7;

    void onStart() override;

    // HP: the school's health in percent.
    void ChangeAppearence(float HP);
    void StopAllFires();

  private:
    void act(int threshold);
    void impact();
    void threeBlocks();
    void showBlock(SceneObject& block);
    void sos();
    void brokenWindow();
    void fire();
    void clock();
    void sign();
    void windowSmash();
    template <class List>
    static SceneObject* takeRandom(List& list);
};

}  // namespace pb
