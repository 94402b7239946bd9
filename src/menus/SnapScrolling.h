#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class RectTransform;
class ScrollView;

// The shop carousel: the two chest panels and a page per bus side by side in
// a horizontal scroll view, the one nearest the centre full size and the
// others smaller. Let go, it snaps to the nearest panel once it has slowed
// down; at first it glides to the first bus page, and once a bus is chosen
// it snaps to that bus's page.
class SnapScrolling : public Component {
  public:
    // Scene data.
    std::vector<std::string> Models;               // the bus model templates, by bus index
    std::string OrdinaryChest, VipChest, busPage;  // panel templates
    float busPageWidth = 1000;
    int panCount = 5;
    int panOffset = 300;
    float snapSpeed = 10, scaleOffset = 1.5f, scaleSpeed = 10, AdditionX = 0, AdditionScale = -0.2f;
    Ref<ScrollView> scrollRect;

    // State.
    std::vector<ObjectRef> instPans;
    std::vector<Vec2> pansPos, pansScale;
    Ref<RectTransform> contentRect;
    float contentVector_x = 0, contentVector_y = 0;
    int selectedPanID = 0;
    bool isScrolling = false;
    bool moveToSelectedButton = false;
    int selectedButtonID = 0;
    bool WasSetStartPos = false;
    // A page step asked by a key or the wheel (-1: none).
    int stepTarget = -1;

    static constexpr float kSnapBelowSpeed = 400;

    void onStart() override;
    void onFrame() override;
    void Scrolling(bool scroll);
    // The page background of a bus (tagged "back", under the page named by
    // the bus index); nullptr, logged, when there is none.
    SceneObject* FindBackgroundOfPan(int id);
    // What choosing a bus leads to: the level selection, or the battle.
    void PlayAnimation();
    // One panel on (+1) or back (-1); false at an end.
    bool step(int direction);

  private:
    Routine ToLevelSelection();
    Routine ToDeathmatch();
    void update(float dt);
};

}  // namespace pb
