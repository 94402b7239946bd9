#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The battle's settings button and its pause tab. The two flags are read by
// every control that must ignore input while a tab holds the game.
class SettingsInGame : public Component {
  public:
    // A tab (pause, missions, tutorial) holds the game frozen.
    static inline bool GameIsFreezed = false;
    // The settings button reacts to touches (the sputnik lesson turns it off).
    static inline bool enabledToPressSettings = true;

    void onCreate() override {
        GameIsFreezed = false;
        enabledToPressSettings = true;
    }
};

}  // namespace pb
