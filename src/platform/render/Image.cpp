/*
 * Reads and writes pictures through SDL_image and compares two of them in memory. Pixels are held
 * as tightly packed RGBA bytes, so loading converts whatever format the file had, and saving and
 * comparing can rely on four bytes per pixel.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace pb {

bool Image::load(const std::string& path, Image& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::error("Could not read the picture " + path + ": " + IMG_GetError());
        return false;
    }
    // RGBA32 means the byte order R, G, B, A on any machine. The loaded surface is freed before
    // the result is checked, so a failure does not leak it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::error("Could not convert the picture " + path + ": " + SDL_GetError());
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        SDL_memcpy(&out.rgba[static_cast<size_t>(y) * rgba->w * 4],
                   static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                   static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        Log::error("Nothing to write to " + path);
        return false;
    }
    // The surface borrows the pixels without copying them, so rgba must stay untouched until it is
    // freed; freeing it leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::error(std::string("Could not prepare ") + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::error("Could not write the picture " + path + ": " + IMG_GetError());
    return ok;
}

Image::Difference Image::compare(const Image& a, const Image& b, int tolerance) {
    Difference d;
    d.sameSize = a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size();
    if (!d.sameSize) return d;
    // A pixel is judged by its worst channel: differences of 2, 0, 5 and 0 count as 5, which
    // passes a tolerance of 5 but not of 4.
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
        if (worst > tolerance) ++d.pixelsOver;
    }
    return d;
}

}  // namespace pb
