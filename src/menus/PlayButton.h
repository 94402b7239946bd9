#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class BusMenu;

// The main menu's play button. Prepares the game on every menu visit
// (first-run values, frame rate, the advert clock, the language, the menu
// music); touched, it plays the opening film once, and afterwards slides the
// menu over to the mode selection.
class PlayButton : public Component {
  public:
    ObjectRef play;  // the play page, moved away
    ObjectRef lightbackground, Modes, ExitButton, SettingsButton;
    ObjectRef ContainerOfColliders, bus;  // removed once the menu has slid away
    Ref<BusMenu> busMenu;

    // How far `play` moves up, in world units, and the canvas units of one.
    static constexpr float kPlayLift = 200;
    static constexpr float kCanvasUnitsPerWorldUnit = 108;

    void onCreate() override;
    void onStart() override;
    void onTouchReleasedAsButton() override;

  private:
    Routine ToModes();
    Routine ToFilm();
};

}  // namespace pb
