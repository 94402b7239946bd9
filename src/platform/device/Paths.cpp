#include "platform/device/Paths.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace pb {
namespace {

fs::path findAssets() {
    std::error_code ec;
    if (const char* env = std::getenv("PARABUS_ASSETS"); env && *env) {
        if (fs::exists(fs::path(env) / ".parabus-assets", ec)) return fs::path(env);
        Log::error(std::string("PARABUS_ASSETS is set to ") + env + ", which holds no game assets");
    }
    fs::path base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
        if (!base.has_filename()) base = base.parent_path();  // drop the trailing slash
    } else {
        base = fs::current_path(ec);
    }
    fs::path at = base;
    for (int up = 0; up <= 3 && !at.empty(); ++up) {
        fs::path candidate = at / "assets";
        if (fs::exists(candidate / ".parabus-assets", ec)) return candidate;
        if (at == at.parent_path()) break;
        at = at.parent_path();
    }
    Log::error("Cannot find the game's assets near " + base.string() +
               " (build the game, or set PARABUS_ASSETS)");
    return {};
}

}  // namespace

const fs::path& assetDir() {
    static const fs::path dir = findAssets();
    return dir;
}

fs::path assetPath(const fs::path& relative) {
    return assetDir() / relative;
}

}  // namespace pb
