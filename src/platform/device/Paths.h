#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pb {

// Where the game's baked assets are: a folder holding the marker file
// ".parabus-assets". The variable PARABUS_ASSETS names the folder outright;
// otherwise it is looked for from the program's own folder (see
// findAssetDir). Empty when none is found (logged once).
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

// The asset folder of a program that lives in `programDir`, or empty (with
// one error line). An installed program (one in a folder named like an
// installation's program folder: "bin", or "games" as the Debian package
// has it) has its assets where the installation put them, "../share/parabus"
// from its folder, and looks nowhere else: a copy from the build folder must
// never be picked up by accident. Any other program is in a build folder:
// its assets are "assets" next to it or up to three folders above it (the
// game sits in <build>/, the tests below it).
std::string findAssetDir(const std::string& programDir);

// The installations' layouts, as the build set them: the name of the folder
// an installed program sits in, and its assets' folder relative to it.
struct InstalledLayout {
    std::string_view programFolder;
    std::string_view assets;
};
std::span<const InstalledLayout> installedLayouts();

}  // namespace pb
