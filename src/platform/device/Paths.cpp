/*
 * Finds the folder of baked assets and reads single assets as bytes. The folder is searched for on
 * first use, from PARABUS_ASSETS or else from the program's own place, and the answer is kept
 * until resetAssetDir. readAsset asks the overlays first and goes to the disk when none is set for
 * that path. Setting or clearing an overlay and resetting the folder each raise the generation, so
 * holders of parsed assets can tell that theirs may be stale.
 */
#include "platform/device/Paths.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/engine/Log.h"

// The build passes its install layouts; these are the usual ones.
#ifndef PARABUS_INSTALLED_BIN
#define PARABUS_INSTALLED_BIN "bin"
#define PARABUS_INSTALLED_BIN_ASSETS "../share/parabus"
#endif
#ifndef PARABUS_INSTALLED_GAMES
#define PARABUS_INSTALLED_GAMES "games"
#define PARABUS_INSTALLED_GAMES_ASSETS "../share/parabus"
#endif

namespace pb {

namespace {

namespace fs = std::filesystem;

// Unset means not searched yet. An empty string means searched and not found, so a failure is not
// searched for and logged again on each call.
std::optional<std::string> g_dir;
std::map<std::string, std::optional<std::string>, std::less<>> g_overlays;
uint64_t g_generation = 0;

bool hasMarker(const fs::path& assets) {
    std::error_code ec;
    return fs::is_regular_file(assets / ".parabus-assets", ec);
}

// The variable wins even when it names no folder: the error is logged and its path is still
// returned, with no search from the program's folder.
std::string search() {
    if (const char* env = std::getenv("PARABUS_ASSETS"); env && *env) {
        fs::path p(env);
        if (!fs::is_directory(p)) Log::error(std::string("PARABUS_ASSETS is not a folder: ") + env);
        return p.lexically_normal().string();
    }
    char* base = SDL_GetBasePath();
    if (!base) {
        Log::error("The asset folder cannot be found: the program's own folder is unknown");
        return {};
    }
    std::string dir(base);
    SDL_free(base);
    return findAssetDir(dir);
}

// One spelling per asset, so that "data//x.json" and "data/x.json" meet.
std::string key(std::string_view relative) {
    return fs::path(relative).lexically_normal().generic_string();
}

}  // namespace

std::span<const InstalledLayout> installedLayouts() {
    static constexpr InstalledLayout layouts[] = {
        {PARABUS_INSTALLED_BIN, PARABUS_INSTALLED_BIN_ASSETS},
        {PARABUS_INSTALLED_GAMES, PARABUS_INSTALLED_GAMES_ASSETS},
    };
    return layouts;
}

std::string findAssetDir(const std::string& programDir) {
    fs::path at = fs::path(programDir).lexically_normal();
    // "/opt/parabus/bin/" has an empty filename until this step, and the layout test below needs
    // "bin".
    if (at.has_filename() == false) at = at.parent_path();  // drop the trailing separator
    for (const InstalledLayout& layout : installedLayouts()) {
        if (at.filename() != layout.programFolder) continue;
        // "/opt/parabus/bin" with "../share/parabus" becomes "/opt/parabus/share/parabus".
        fs::path installed = (at / layout.assets).lexically_normal();
        if (hasMarker(installed)) return installed.string();
        Log::error("The asset folder cannot be found (no " + installed.string() +
                   "/.parabus-assets: the installation is incomplete; set PARABUS_ASSETS)");
        return {};
    }
    // From "/w/build/tests" this tries "/w/build/tests/assets", "/w/build/assets", "/w/assets" and
    // "/assets". A shorter path ends the climb early at the root, which is its own parent.
    for (int up = 0; up <= 3; ++up) {
        if (hasMarker(at / "assets")) return (at / "assets").string();
        if (!at.has_parent_path() || at.parent_path() == at) break;
        at = at.parent_path();
    }
    Log::error(
        "The asset folder cannot be found (no assets/.parabus-assets next to the "
        "program or above it; set PARABUS_ASSETS)");
    return {};
}

const std::string& assetDir() {
    if (!g_dir) g_dir = search();
    return *g_dir;
}

std::string assetPath(std::string_view relative) {
    const std::string& dir = assetDir();
    if (dir.empty()) return std::string(relative);
    // Joining with an absolute path drops the folder and keeps that path alone.
    return (fs::path(dir) / fs::path(relative)).string();
}

void resetAssetDir() {
    g_dir.reset();
    ++g_generation;
}

AssetText readAsset(std::string_view relative) {
    AssetText out;
    if (!g_overlays.empty())
        if (auto it = g_overlays.find(key(relative)); it != g_overlays.end()) {
            out.bytes = it->second;
            if (!out.bytes) out.error = std::string(relative) + " cannot be read (no such file)";
            return out;
        }
    std::string path = assetPath(relative);
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        out.error = std::string(relative) + " cannot be read (it is a folder)";
        return out;
    }
    // Cleared so that an older failure's code cannot end up in the message when opening sets none.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = std::string(relative) + " cannot be read (" +
                    (errno ? std::strerror(errno) : "no such file") + ")";
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        out.error = std::string(relative) + " cannot be read (a read error)";
        return out;
    }
    // An empty file gives an empty string here, which still counts as having bytes.
    out.bytes = std::move(text).str();
    return out;
}

void overlayAsset(std::string_view relative, std::optional<std::string> bytes) {
    g_overlays[key(relative)] = std::move(bytes);
    ++g_generation;
}

void clearAssetOverlays() {
    g_overlays.clear();
    ++g_generation;
}

uint64_t assetGeneration() {
    return g_generation;
}

}  // namespace pb
