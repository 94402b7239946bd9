#pragma once

#include <cstdint>
#include <string>

namespace pb {

class Engine;

// The game's own rewarded advert, drawn for the advertising service: a card
// of the game's buses under their parachutes and its enemies marching below,
// with the time left as a ring and a close button.
bool presentAdCard(const std::string& placement, uint64_t session);
// Hands the card to the engine's advertising service.
void registerAdCard(Engine& engine);

}  // namespace pb
