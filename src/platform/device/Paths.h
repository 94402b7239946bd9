#pragma once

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
