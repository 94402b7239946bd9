#pragma once

#include <filesystem>

namespace pb {

// Where the game's built assets are: a folder "assets" holding the marker
// file ".parabus-assets", next to the executable or up to three folders above
// it (tests run from a subfolder of the build). PARABUS_ASSETS overrides.
// Empty when nothing is found.
const std::filesystem::path& assetDir();
// A path inside the assets folder.
std::filesystem::path assetPath(const std::filesystem::path& relative);

}  // namespace pb
