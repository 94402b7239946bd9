#pragma once

#include <string>
#include <string_view>

namespace pb {

// Where the game's baked assets are: a folder named "assets" holding the
// marker file ".parabus-assets", next to the executable or up to three folders
// above it (the game sits in <build>/, tests in <build>/tests/). The variable
// PARABUS_ASSETS names the folder instead. Empty when none is found (logged
// once).
const std::string& assetDir();
// A file under the asset folder: assetPath("art/ui/button.png").
std::string assetPath(std::string_view relative);
// Forgets the folder found, so the next call searches again (tests that
// change PARABUS_ASSETS).
void resetAssetDir();

}  // namespace pb
