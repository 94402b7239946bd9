#pragma once

#include <string>

namespace pb {

class Engine;

// Registers every scene and template of the game with the engine.
void registerContent(Engine& engine);
// The scene the game starts in when none is asked for.
std::string defaultSceneName();

}  // namespace pb
