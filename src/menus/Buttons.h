#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace pb {

// The touch feedback every menu button shares: a press clip and a release
// clip chosen by the button's name, a slight darkening while held and the
// click sound. The statics say whether menu buttons take touches now and
// whether one is held (the carousels hold still meanwhile).
class Buttons : public Component {
  public:
    static inline bool AbleToClick = true;
    static inline bool Pressed = false;
    static inline bool Up = true;

    void onStart() override;
    void onPointerDown(const Pointer& p) override;
    void onPointerUp(const Pointer& p) override;
    void onTouchReleasedAsButton() override;

    // The clips of a button of that name ("" when it has no release clip).
    static std::string pressClipFor(std::string_view name);
    static std::string releaseClipFor(std::string_view name);
    // Whether the button of that name plays "Btn1" when clicked.
    static bool clickSoundFor(std::string_view name);
    // The darkening (or its undoing) of a button, with the exceptions of its
    // name and its parent's ("Levels").
    static void tint(SceneObject& button, bool pressed, bool claimIsException = false);
};

}  // namespace pb
