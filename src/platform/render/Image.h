#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pb {

// An RGBA picture in memory (rows from the top, straight alpha): what
// screenshots write and what image comparisons read.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }

    // PNG files through SDL2_image. Errors are logged with the path.
    static bool load(const std::string& path, Image& out);
    bool savePng(const std::string& path) const;

    struct Difference {
        bool sameSize = false;
        int maxChannelDelta = 0;  // the largest difference of one channel
        int pixelsOver = 0;       // pixels with a channel beyond the tolerance
        bool matches() const { return sameSize && pixelsOver == 0; }
    };
    // Compares channel by channel; a pixel counts as different when any of its
    // four channels differs by more than `tolerance`.
    static Difference compare(const Image& a, const Image& b, int tolerance);
};

}  // namespace pb
