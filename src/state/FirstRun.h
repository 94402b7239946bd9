#pragma once

namespace pb {

// The first-run check of the main menu's play button: a one-time reset of the
// campaign stars, and on a fresh installation the starting values of every
// key. Runs before anything else reads the store.
void CheckIfFirstTime();

}  // namespace pb
