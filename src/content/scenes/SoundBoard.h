#pragma once

namespace pb {

class Engine;

// The scene "SoundBoard": every sound of the catalogue as a button that plays
// it, in pages of a sliding board, so that anyone can listen to the game.
void registerSoundBoardScene(Engine& engine);

}  // namespace pb
