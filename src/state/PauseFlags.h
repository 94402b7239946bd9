#pragma once

namespace pb {

// The two flags of the battle's pause. The pause tab (menus/SettingsInGame)
// owns them and names them as its own; the controls below the menus (the
// fire button, the battle camera) read them here.
struct PauseFlags {
    // A tab (pause, missions, tutorial) holds the game frozen.
    static inline bool GameIsFreezed = false;
    // The settings button reacts to touches (the sputnik lesson turns it off).
    static inline bool enabledToPressSettings = true;
};

}  // namespace pb
