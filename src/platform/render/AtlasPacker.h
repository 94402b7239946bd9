#pragma once

#include <vector>

namespace pb {

// Places rectangles on as few square pages as it can (skyline, lowest fit
// first, tallest rectangles first). A rectangle larger than a page gets a page
// of its own, sized to fit it.
class AtlasPacker {
  public:
    struct Size {
        int w = 0, h = 0;
    };
    struct Place {
        int page = 0;
        int x = 0, y = 0;
    };
    struct Result {
        std::vector<Place> places;  // one per input size, same order
        std::vector<Size> pages;    // each page's size (only as large as needed)
    };

    static Result pack(const std::vector<Size>& sizes, int pageSize);
};

}  // namespace pb
