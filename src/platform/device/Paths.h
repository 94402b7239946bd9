#pragma once

#include <cstdint>
#include <optional>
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

// The bytes of one asset, or why there are none.
struct AssetText {
    std::optional<std::string> bytes;
    std::string error;  // when there are no bytes: "<path> cannot be read (<why>)"

    explicit operator bool() const { return bytes.has_value(); }
};

// Every asset the game reads goes through here, by its path under the asset
// folder ("data/enemies.json"), so that a packed archive (a phone's) can serve
// them instead of a folder. An absolute path is read from the disk as it is
// (tools, and tests with files of their own).
AssetText readAsset(std::string_view relative);

// For tests: serve these bytes in place of the asset at `relative`, or, with
// nullopt, answer as if it were missing. Lasts until cleared.
void overlayAsset(std::string_view relative, std::optional<std::string> bytes);
void clearAssetOverlays();
// Moves whenever what readAsset serves may have changed (an overlay set or
// cleared, the folder searched again): keepers of parsed assets compare it.
uint64_t assetGeneration();

}  // namespace pb
