#pragma once

namespace pb {

class Engine;

// The main menu "Menu": the town drifting behind, the menu bus, the play
// page, the mode carousel, the bus shop, the level tiles and the settings
// window; and the small scenes around it, "Film" and "Intro".
void registerMenuScene(Engine& engine);

}  // namespace pb
