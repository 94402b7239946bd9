/*
 * Keeps the battle mode in the single stored key currentMode, compared exactly, so an absent key
 * matches neither mode.
 */
#include "prefs/GameMode.h"

#include "prefs/PrefKeys.h"

namespace pb {

bool GameMode::isCampaign() {
    return keys::currentMode.get() == Campaign;
}

bool GameMode::isDeathmatch() {
    return keys::currentMode.get() == Deathmatch;
}

bool GameMode::isChosen() {
    // Any non-empty text counts as chosen, even one that names neither mode.
    return !keys::currentMode.get().empty();
}

void GameMode::setCampaign() {
    keys::currentMode.set(Campaign);
}

void GameMode::setDeathmatch() {
    keys::currentMode.set(Deathmatch);
}

}  // namespace pb
